#include "shop/CurrencyPromptWindows.h"

#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"
#include "platform/SDKManager.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void CurrencyPromptWindow::OnEnter() {
    gotoShop = false;
    canvasGroup->SetInteractable(false);
    if (video) {
        video->gameObject()->SetActive(SDKManager::IsAdOpen());
        video->SetInteractable(SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation));
    }
}

engine::Routine CurrencyPromptWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    Bg->SetLocalScale(engine::Vector3::zero());
    engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void CurrencyPromptWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}
void CurrencyPromptWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}
void CurrencyPromptWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}
void CurrencyPromptWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}
engine::Routine CurrencyPromptWindow::ExitAnimatoion() {
    co_return;
}

void CurrencyPromptWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (!gotoShop) return;
    gotoShop = false;
    HomePage::GoToShop(Section());
}

void CurrencyPromptWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

void CurrencyPromptWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void CurrencyPromptWindow::OnClickGoto() {
    gotoShop = true;
    OnClickClose();
}

namespace {

template <class W>
void BuildPrompt(engine::GameObject* root, const char* message, bool go, bool withVideo) {
    auto* w = WindowFactory::MakeWindow<W>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.5f));
    w->Bg = WindowFactory::AddImage("Bg", t, {860, 640}, engine::Color(0.2f, 0.25f, 0.35f, 1))->rectTransform();
    WindowFactory::AddText("contentTxt", w->Bg, {760, 260}, 46)
        ->SetText(engine::LocalizationManager::GetTranslation(message));
    engine::Button* close = WindowFactory::AddButton("btnClose", w->Bg, {110, 110}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({380, 270});
    WindowFactory::SetPicture(close, "ui/close");
    if (go) {
        engine::Button* b = WindowFactory::AddButton("btnGoto", w->Bg, {320, 120}, w, [w] { w->OnClickGoto(); });
        b->rectTransform()->SetAnchoredPosition({withVideo ? -180.0f : 0.0f, -210});
        WindowFactory::AddText("gotoTxt", b->transform(), {300, 100}, 44)
            ->SetText(engine::LocalizationManager::GetTranslation("Go to shop"));
    }
    if (withVideo) {
        w->video = WindowFactory::AddButton("btnVideo", w->Bg, {320, 120}, w, [] {});
        w->video->rectTransform()->SetAnchoredPosition({go ? 180.0f : 0.0f, -210});
        WindowFactory::SetPicture(w->video, "ui/video");
    }
}

}  // namespace

REGISTER_WINDOW(GotoCoinShop, [](engine::GameObject* root) {
    BuildPrompt<GotoCoinShopWindow>(root, "Not enough coins", true, true);
});
REGISTER_WINDOW(GotoCashShop, [](engine::GameObject* root) {
    BuildPrompt<GotoCashShopWindow>(root, "Not enough cash", true, false);
});
REGISTER_WINDOW(CashNotEnough, [](engine::GameObject* root) {
    BuildPrompt<CashNotEnoughWindow>(root, "Not enough cash", false, true);
});
