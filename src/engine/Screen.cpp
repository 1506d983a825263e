/*
 * Stores the screen sizes. Both setters end in Changed, which marks scene-derived caches stale and
 * then updates the canvases.
 */
#include "engine/Screen.h"
#include "engine/SceneVersion.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    display_.width = width;
    display_.height = height;
    width_ = width;
    height_ = height;
    Changed();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width_ = width;
    height_ = height;
    full_screen_ = fullScreen;
    Changed();
}

void Screen::Changed() {
    SceneVersion::Bump();
    // A static's initialiser runs once, so the reset hook is added on the first change; until then
    // the values are still the defaults.
    static bool hooked = [] {
        Engine::AddResetHook([] {
            width_ = 1080;
            height_ = 1920;
            display_ = {1080, 1920, 60};
            full_screen_ = true;
        });
        return true;
    }();
    (void)hooked;
    Canvas::ForceUpdateCanvases();
}

}  // namespace engine
