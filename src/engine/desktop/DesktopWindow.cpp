/*
 * Shows the game in an SDL window and feeds the window's events back to it as input. Open
 * registers PumpEvents for the Input phase and Present for the Render phase, so both run inside
 * Engine::Step, which RunRealTime calls at the pace of the clock. Present fits the picture into
 * the window and stores its rect in viewport_, and PumpEvents maps mouse positions through that
 * rect. Close undoes whatever part of Open succeeded, so it also serves as the failure path.
 */
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Trace.h"
#include "engine/desktop/DesktopAudio.h"

namespace engine {

namespace {

// Trace lines for what the window hands the game: "desktop press X Y", "desktop key Escape", ...
void TraceInput(const std::string& what, const Vector2* at = nullptr) {
    if (!Trace::Enabled()) return;
    std::string line = "desktop " + what;
    if (at) line += " " + std::to_string(std::lround(at->x)) + " " + std::to_string(std::lround(at->y));
    Trace::Event(line);
}

// A variable that is set but empty counts as unset.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

// Finds the largest centred rect with the screen's proportions. For a 1000 x 1000 window and a
// 1080 x 1920 screen, 1000 * 1920 exceeds 1000 * 1080, so the height is 1000, the width 1000 *
// 1080 / 1920 = 562 and x is (1000 - 562) / 2 = 219. The products are taken in long long because
// they could overflow an int.
DesktopWindow::Viewport DesktopWindow::FitAspect(int ww, int wh, int sw, int sh) {
    Viewport v;
    if (ww <= 0 || wh <= 0 || sw <= 0 || sh <= 0) return v;
    // Width over height of the window against the screen's, in integers.
    if (static_cast<long long>(ww) * sh > static_cast<long long>(wh) * sw) {
        v.height = wh;
        v.width = std::max(1, static_cast<int>(static_cast<long long>(wh) * sw / sh));
    } else {
        v.width = ww;
        v.height = std::max(1, static_cast<int>(static_cast<long long>(ww) * sh / sw));
    }
    v.x = (ww - v.width) / 2;
    v.y = (wh - v.height) / 2;
    return v;
}

// Maps a window pixel to screen units and tells whether it lies on the picture. The half pixel
// aims at the pixel's centre, and y is flipped because window rows count downwards. With the rect
// 219, 0, 562 x 1000 and a 1080 x 1920 screen, pixel 500, 250 becomes about 541, 1439. Outside the
// picture, out still receives the nearest edge point; with an empty rect it is left untouched.
bool DesktopWindow::WindowToScreen(const Viewport& v, int x, int y, Vector2& out) {
    if (v.width <= 0 || v.height <= 0) return false;
    float fx = (static_cast<float>(x - v.x) + 0.5f) / static_cast<float>(v.width);
    float fy = (static_cast<float>(y - v.y) + 0.5f) / static_cast<float>(v.height);
    bool inside = fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1;
    fx = Mathf::Clamp01(fx);
    fy = Mathf::Clamp01(fy);
    out =
        Vector2(fx * static_cast<float>(Screen::width()), (1.0f - fy) * static_cast<float>(Screen::height()));
    return inside;
}

bool DesktopWindow::Open(const Options& options) {
    if (window_) return true;
    if (!DisplayAvailable()) {
        Debug::Log("Desktop window: no display (DISPLAY and WAYLAND_DISPLAY are unset); running headless");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(std::string("Desktop window: no video (") + SDL_GetError() + "); running headless");
        return false;
    }
    // Set before the window is made, so that Close shuts the video subsystem down even if a later
    // step fails.
    video_started_ = true;
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        // Takes nine tenths of the usable desktop: 1920 x 1080 leaves 1728 x 972, and a 1080 x
        // 1920 screen then gets a window of 546 x 972.
        Viewport fit = FitAspect(usable.w * 9 / 10, usable.h * 9 / 10, std::max(1, Screen::width()),
                                 std::max(1, Screen::height()));
        w = std::max(90, fit.width);
        h = std::max(160, fit.height);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // Second try with SDL's software renderer when no default renderer can be created.
    if (!sdl_renderer_ && window_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window_ || !sdl_renderer_) {
        Debug::LogWarning(std::string("Desktop window: cannot open a window (") + SDL_GetError() +
                          "); running headless");
        Close();
        return false;
    }
    if (options.sound) {
        audio_ = std::make_unique<DesktopAudio>();
        // Failing to open the sound does not fail the window; the game then runs without this
        // backend.
        if (audio_->Open())
            Audio::SetBackend(audio_.get());
        else
            audio_.reset();
    }
    Input::EnsureRegistered();
    // Both callbacks capture this, so they must be removed before the object goes away, which
    // Close does.
    input_system_ = Engine::AddSystem(SystemPhase::Input, [this] { PumpEvents(); });
    render_system_ = Engine::AddSystem(SystemPhase::Render, [this] { Present(); });
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_renderer_, &info);
    Debug::Log("Desktop window: " + std::to_string(w) + " x " + std::to_string(h) +
               (audio_ ? ", with sound" : ", without sound") + ", presented by SDL's " +
               (info.name ? info.name : "unknown") + " renderer");
    return true;
}

void DesktopWindow::Close() {
    // The summary reads the viewport and the statistics before they are cleared; with no frame
    // drawn it is skipped, which also avoids dividing by zero.
    if (stats_.frames > 0) {
        char line[160];
        std::snprintf(
            line, sizeof(line),
            "Desktop window: %lld frames drawn at %d x %d, mean %.2f ms (render %.2f ms), slowest %.2f ms",
            stats_.frames, viewport_.width, viewport_.height, stats_.MeanMs(),
            stats_.renderMs / static_cast<double>(stats_.frames), stats_.slowestMs);
        Debug::Log(line);
        stats_ = FrameStats();
    }
    if (input_system_) Engine::RemoveSystem(input_system_);
    if (render_system_) Engine::RemoveSystem(render_system_);
    input_system_ = render_system_ = 0;
    if (audio_) {
        // Detaches the backend before it is destroyed, so the engine keeps no pointer to it, and
        // leaves alone a backend that someone else has set since.
        if (Audio::backend() == audio_.get()) Audio::SetBackend(nullptr);
        audio_.reset();
    }
    // The texture goes first: destroying the renderer frees its textures too, and the pointer
    // would then be released twice.
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    sdl_renderer_ = nullptr;
    window_ = nullptr;
    texture_w_ = texture_h_ = 0;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

void DesktopWindow::PumpEvents() {
    if (!window_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                TraceInput("quit");
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    TraceInput("quit");
                    Application::Quit();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Key repeats are dropped, so holding Escape counts as one press.
                if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
                    Input::InjectKey(KeyCode::Escape, e.type == SDL_KEYDOWN);
                    if (e.type == SDL_KEYDOWN) TraceInput("key Escape");
                }
                break;
            case SDL_MOUSEMOTION: {
                Vector2 p;
                // The result is ignored on purpose: a drag that leaves the picture goes on at the
                // nearest edge point.
                WindowToScreen(viewport_, e.motion.x, e.motion.y, p);
                Input::InjectMouseMove(p);
                // A touch moves only while the left button is held and the mapped point has
                // changed, so motion across the bars that maps to the same edge point sends
                // nothing.
                if (pressed_ && (p - last_point_).sqrMagnitude() > 0)
                    Input::InjectTouch(0, TouchPhase::Moved, p);
                last_point_ = p;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                Vector2 p;
                bool inside = WindowToScreen(viewport_, e.button.x, e.button.y, p);
                // A press on the bars beside the picture is not a touch; a release ends one anywhere.
                if (down && !inside) break;
                Input::InjectMouse(button, down, p);
                // Comparing with pressed_ keeps touches paired: releasing a press that began on
                // the bars sends no Ended, because no Began was sent.
                if (button == 0 && down != pressed_) {
                    Input::InjectTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, p);
                    pressed_ = down;
                    TraceInput(down ? "press" : "release", &p);
                }
                last_point_ = p;
                break;
            }
            default:
                break;
        }
    }
}

void DesktopWindow::Present() {
    if (!window_ || !sdl_renderer_) return;
    auto start = std::chrono::steady_clock::now();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &ow, &oh);
    Viewport fit = FitAspect(ow, oh, std::max(1, Screen::width()), std::max(1, Screen::height()));
    if (fit != viewport_) {
        viewport_ = fit;
        // From here on, window pixels map through the new picture rect.
        if (Trace::Enabled())
            Trace::Event("desktop picture " + std::to_string(fit.x) + " " + std::to_string(fit.y) + " " +
                         std::to_string(fit.width) + " " + std::to_string(fit.height));
    }
    // Nothing is drawn into an empty rect, and such a frame does not enter the statistics.
    if (viewport_.width <= 0 || viewport_.height <= 0) return;
    // The game is drawn at the size of the picture itself, so the copy below normally needs no
    // scaling.
    renderer_.SetOutputSize(viewport_.width, viewport_.height);
    const PixelBuffer& frame = renderer_.RenderToImage();
    const auto rendered = std::chrono::steady_clock::now();
    // The texture is kept from frame to frame and made anew when the image size changes. After a
    // failed creation it is null, so the next frame tries again.
    if (!texture_ || texture_w_ != frame.width() || texture_h_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdl_renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width(), frame.height());
        texture_w_ = frame.width();
        texture_h_ = frame.height();
        if (!texture_) {
            Debug::LogError(std::string("Desktop window: no texture (") + SDL_GetError() + ")");
            return;
        }
    }
    // The last argument is the length of a row in bytes, four per pixel: 562 pixels take 2248.
    SDL_UpdateTexture(texture_, nullptr, frame.bytes().data(), frame.width() * 4);
    // Clearing to black paints the bars beside the picture.
    SDL_SetRenderDrawColor(sdl_renderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer_);
    SDL_Rect dst{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderCopy(sdl_renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(sdl_renderer_);
    using Ms = std::chrono::duration<double, std::milli>;
    last_frame_ms_ = Ms(std::chrono::steady_clock::now() - start).count();
    ++stats_.frames;
    // Covers the game's own drawing only; the total also includes the upload and SDL's present.
    stats_.renderMs += Ms(rendered - start).count();
    stats_.totalMs += last_frame_ms_;
    stats_.slowestMs = std::max(stats_.slowestMs, last_frame_ms_);
}

void DesktopWindow::RunRealTime(float step, float seconds) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
    // 10 seconds at a step of 0.02 make 500 frames. An infinite time gives -1, and the loop then
    // runs until a quit is requested.
    const long long frames = std::isfinite(seconds) ? std::llround(static_cast<double>(seconds) / step) : -1;
    for (long long i = 0; (frames < 0 || i < frames) && !Application::IsQuitRequested(); ++i) {
        Engine::Step(step);
        // The due time advances by whole steps from the previous due time, not from the moment of
        // waking, so late wake-ups do not add up. At a step of 0.02 a delay of 60 ms is made up by
        // frames without sleep, while one of 100 ms exceeds the four-frame limit of 80 ms and
        // restarts the schedule from now.
        next += frame;
        auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else if (now - next > 4 * frame)
            next = now;  // far behind (a slow frame, a paused process): do not rush to catch up
    }
}

}  // namespace engine
