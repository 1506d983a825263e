#include "shell/WaitingWindow.h"

#include "engine/Time.h"
#include "shell/WindowRegistry.h"

engine::Routine WaitingWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    co_return;
}

void WaitingWindow::OnExit() {
    // The next showing of the cached window waits the whole delay again.
    count = 0.0f;
}

void WaitingWindow::Update() {
    if (count < limite) count += engine::Time::deltaTime();
    if (count >= limite) canvasGroup->SetAlpha(1.0f);
}

namespace {

void BuildWaiting(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<WaitingWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Top);
    WindowFactory::AddFullScreenImage("block", root->transform(), engine::Color(0, 0, 0, 0.5f));
    WindowFactory::AddImage("icon", root->transform(), {160, 160});
}

}  // namespace

REGISTER_WINDOW(Waiting, BuildWaiting);
