#pragma once
// The screen in pixels. The driver and tests set the device size; the game may
// lower the render resolution with SetResolution. Canvases follow every change.
namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

class Screen {
public:
    // The render size in pixels (what canvases and cameras use).
    static int width() { return width_; }
    static int height() { return height_; }
    // The display's own size; SetResolution leaves it unchanged.
    static Resolution currentResolution() { return display_; }
    static bool fullScreen() { return full_screen_; }
    static float dpi() { return 0.0f; }

    // Sets the device: display size and render size together.
    static void SetSize(int width, int height);
    // Changes the render size only.
    static void SetResolution(int width, int height, bool fullScreen);

private:
    static void Changed();

    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline Resolution display_{1080, 1920, 60};
    static inline bool full_screen_ = true;
};

}  // namespace engine
