#include "engine/ui/UISystems.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine::detail {

void EnsureUISystems() {
    static bool registered = [] {
        Engine::AddSystem(SystemPhase::Input, [] { Canvas::ForceUpdateCanvases(); });
        Engine::AddSystem(SystemPhase::Tween, [] { Canvas::ForceUpdateCanvases(); });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::detail
