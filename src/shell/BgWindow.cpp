#include "shell/BgWindow.h"

#include <string>

#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "shell/MessageDefine.h"
#include "shell/WindowRegistry.h"

void BgWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_EnableBg, &BgWindow::OnEnableBg);
}

void BgWindow::OnEnableBg(const std::string& which) {
    engine::GameObject* chosen = which == "normal"       ? normalBg
                                 : which == "match"      ? matchBg
                                 : which == "wheel"      ? wheelBg
                                 : which == "superwheel" ? superWheelBg
                                                         : nullptr;
    if (!chosen) return;
    for (engine::GameObject* bg : {normalBg, matchBg, wheelBg, superWheelBg})
        if (bg) bg->SetActive(bg == chosen);
}

void BgWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
}
void BgWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}
void BgWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}
void BgWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}
void BgWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

engine::Routine BgWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

engine::Routine BgWindow::ExitAnimatoion() {
    auto fade = engine::DOFade(canvasGroup, 0.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

namespace {

void BuildBg(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<BgWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    w->normalBg =
        WindowFactory::AddFullScreenImage("normalBg", t, engine::Color(0.2f, 0.4f, 0.6f, 1))->gameObject();
    w->matchBg =
        WindowFactory::AddFullScreenImage("matchBg", t, engine::Color(0.5f, 0.3f, 0.2f, 1))->gameObject();
    w->wheelBg =
        WindowFactory::AddFullScreenImage("wheelBg", t, engine::Color(0.4f, 0.2f, 0.5f, 1))->gameObject();
    w->superWheelBg = WindowFactory::AddFullScreenImage("superWheelBg", t, engine::Color(0.6f, 0.5f, 0.1f, 1))
                          ->gameObject();
    w->matchBg->SetActive(false);
    w->wheelBg->SetActive(false);
    w->superWheelBg->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(Bg, BuildBg);
