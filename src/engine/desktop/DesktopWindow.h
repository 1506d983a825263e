#pragma once
// The game in a desktop window (SDL2): a portrait window at the screen's aspect, as large as fits the
// display, showing each engine frame drawn by the software renderer (letterboxed when the window's shape
// differs), with the mouse as the first finger, Escape as the back key and sound from DesktopAudio.
//
// While open, an Input-phase system reads the window's events (left button press, drag and release give
// touch 0 Began, Moved and Ended and mouse button 0; other buttons and moves go to the mouse; closing the
// window, or a terminate signal, asks the application to quit) and a Render-phase system presents the
// frame. With the trace on, what the window hands the game is traced ("desktop press X Y", "desktop
// release X Y", "desktop key Escape", "desktop quit", in screen pixels), and so is the picture's rect in
// the window each time it changes ("desktop picture X Y W H", window pixels). Without a display
// (DISPLAY and WAYLAND_DISPLAY unset, or SDL's video failing) Open fails and the caller runs headless.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class DesktopAudio;

class DesktopWindow {
public:
    struct Options {
        std::string title = "Archery";
        // Window size; 0 x 0 fits the screen's aspect into 90 % of the display.
        int width = 0, height = 0;
        bool sound = true;
    };
    // The part of a window the picture takes: the largest rect of the screen's aspect, centred.
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Viewport&) const = default;
    };
    // What drawing the frames has cost since the window opened (logged when it closes).
    struct FrameStats {
        long long frames = 0;
        double renderMs = 0;  // the software renderer's share of totalMs
        double totalMs = 0;   // rendering, upload and present
        double slowestMs = 0;
        double MeanMs() const { return frames ? totalMs / static_cast<double>(frames) : 0.0; }
    };

    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    static bool DisplayAvailable();
    // False (and a logged reason) when no window could be opened.
    bool Open(const Options& options);
    bool Open() { return Open(Options()); }
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Engine frames of `step` seconds at the wall clock's pace, until the application quits or `seconds`
    // have passed (infinity: until quit).
    void RunRealTime(float step, float seconds);

    // Reads pending window events into engine::Input (the Input-phase system calls it).
    void PumpEvents();
    // Draws the current frame into the window (the Render-phase system calls it).
    void Present();

    static Viewport FitAspect(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
    // The game's screen point (origin bottom-left) under a window pixel; false outside the picture.
    static bool WindowToScreen(const Viewport& viewport, int x, int y, Vector2& out);

    SoftwareRenderer& renderer() { return renderer_; }
    double lastFrameMilliseconds() const { return last_frame_ms_; }
    const FrameStats& frameStats() const { return stats_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    Viewport viewport_;
    SoftwareRenderer renderer_;
    std::unique_ptr<DesktopAudio> audio_;
    int input_system_ = 0, render_system_ = 0;
    bool video_started_ = false;
    bool pressed_ = false;
    Vector2 last_point_;
    double last_frame_ms_ = 0;
    FrameStats stats_;
};

}  // namespace engine
