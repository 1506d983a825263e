/*
 * Shows a fixed health notice and, a set time after the window has finished entering, gives way to
 * the login window.
 */
#include "flow/HealthWindow.h"

#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void HealthWindow::EnterLogin() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Login);
}

void HealthWindow::OnDidEnter() {
    // Counting starts when the entry is complete, so the 0.5 fade set in BuildHealth takes nothing
    // from the reading time.
    Invoke("EnterLogin", kShowSeconds, [this] { EnterLogin(); });
}

namespace {

void BuildHealth(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HealthWindow>(root);
    w->SetFade(0.5f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Top);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.86f, 0.9f, 0.94f, 1));
    WindowFactory::AddText("noticeTxt", t, {960, 600}, 40)
        ->SetText("Play in moderation. Too much gaming harms your health.");
}

}  // namespace

REGISTER_WINDOW(Health, BuildHealth);
