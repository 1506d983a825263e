#include "engine/ui/UISystems.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::detail {

void EnsureUISystems() {
    static bool registered = [] {
        // The input state must be built before the event system reads it.
        Input::EnsureRegistered();
        EventSystem::current();
        Engine::AddSystem(SystemPhase::Input, [] {
            Canvas::ForceUpdateCanvases();
            EventSystem::current()->Process();
        });
        Engine::AddSystem(SystemPhase::Tween, [] { Canvas::ForceUpdateCanvases(); });
        return true;
    }();
    (void)registered;
}

}  // namespace engine::detail
