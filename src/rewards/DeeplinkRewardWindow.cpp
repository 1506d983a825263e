#include "rewards/DeeplinkRewardWindow.h"

#include "shell/WindowRegistry.h"

void DeeplinkRewardWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
}
void DeeplinkRewardWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}
void DeeplinkRewardWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}
void DeeplinkRewardWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}
void DeeplinkRewardWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

namespace {

void BuildDeeplinkReward(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<DeeplinkRewardWindow>(root);
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    WindowFactory::AddFullScreenImage("shade", root->transform(), engine::Color(0, 0, 0, 0.6f));
}

}  // namespace

REGISTER_WINDOW(DeeplinkReward, BuildDeeplinkReward);
