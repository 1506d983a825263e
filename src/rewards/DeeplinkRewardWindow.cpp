/*
 * Builds and registers a window that holds only a full-screen shade of 60 percent black; the
 * builder sets its input rule, fade and layer, and entering it does nothing more.
 */
#include "rewards/DeeplinkRewardWindow.h"

#include "shell/WindowRegistry.h"

void DeeplinkRewardWindow::OnEnter() {
}

namespace {

void BuildDeeplinkReward(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<DeeplinkRewardWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    WindowFactory::AddFullScreenImage("shade", root->transform(), engine::Color(0, 0, 0, 0.6f));
}

}  // namespace

REGISTER_WINDOW(DeeplinkReward, BuildDeeplinkReward);
