/*
 * Keeps a stack of panels and hands the queued back-key message to the last one pushed, or quits
 * when the stack is empty. GetInstance creates the manager on demand, an engine reset hook drops
 * it, and Current returns it without creating it.
 */
#include "shell/LayerOderManager.h"

#include <algorithm>
#include <memory>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "shell/MsgDefine.h"

namespace {

std::unique_ptr<LayerOderManager>& Slot() {
    static std::unique_ptr<LayerOderManager> instance;
    // The hook is added once, though the instance may be dropped and made again many times.
    static const bool hooked = [] {
        engine::Engine::AddResetHook([] { Slot().reset(); });
        return true;
    }();
    (void)hooked;
    return instance;
}

}  // namespace

LayerOderManager& LayerOderManager::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new LayerOderManager());
    return *slot;
}

LayerOderManager::LayerOderManager() {
    ListenQueued(MsgDefine::Msg_KeyBack, &LayerOderManager::OnKeyBack);
}

LayerOderManager* LayerOderManager::Current() {
    return Slot().get();
}

void LayerOderManager::Push(LayerOderInterface* panel) {
    if (panel) panels.push_back(panel);
}

void LayerOderManager::Remove(LayerOderInterface* panel) {
    // Takes out every entry of the panel, wherever it stands and however often it was pushed.
    std::erase(panels, panel);
}

void LayerOderManager::OnKeyBack(const MsgData&) {
    if (!panels.empty()) {
        // The panel stays on the stack here; only Remove takes it off.
        panels.back()->OnBack();
        return;
    }
    if (QuitApplication)
        QuitApplication();
    else
        engine::Application::Quit();
}
