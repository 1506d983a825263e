#include "flow/HealthWindow.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void HealthWindow::EnterLogin() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Login);
}

void HealthWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
}

engine::Routine HealthWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void HealthWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
    Invoke("EnterLogin", kShowSeconds, [this] { EnterLogin(); });
}

void HealthWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}
void HealthWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}
void HealthWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

engine::Routine HealthWindow::ExitAnimatoion() {
    auto fade = engine::DOFade(canvasGroup, 0.0f, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

namespace {

void BuildHealth(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HealthWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Top);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.95f, 0.95f, 0.95f, 1));
    WindowFactory::AddText("noticeTxt", t, {960, 600}, 40)
        ->SetText("Play in moderation. Too much gaming harms your health.");
}

}  // namespace

REGISTER_WINDOW(Health, BuildHealth);
