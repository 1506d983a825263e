/*
 * Builds the rating prompt and handles its two buttons and the back key. BuildRate, registered
 * under the window name Rate, makes the object tree and wires the buttons to the click methods,
 * which close the window through UIManager. Continue also opens the store page first.
 */
#include "platform/RateWindow.h"

#include "engine/Application.h"
#include "engine/Localize.h"
#include "engine/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

std::string RateWindow::StorePageUrl() {
    return engine::Settings::GetString("store_page_url", kDefaultStorePage) +
           engine::Application::identifier();
}

void RateWindow::OnClickContinue() {
    engine::Application::OpenURL(StorePageUrl());
    // Without a UIManager the store page has still been opened; just the closing is skipped.
    if (UIManager* manager = UIManager::Instance()) manager->Close(UIWindowName::Rate, true, false);
}

void RateWindow::OnClickCancel() {
    if (UIManager* manager = UIManager::Instance()) manager->Close(UIWindowName::Rate, true, false);
}

// Bg is scaled from 0 to 1 with a slight overshoot. The tween is started before the base animation
// is awaited, so both run side by side.
engine::Routine RateWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void RateWindow::OnBack() {
    // Back is ignored while the canvas group is not interactable.
    if (canvasGroup->interactable()) OnClickCancel();
}

namespace {

void BuildRate(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<RateWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetCacheLevel(CacheImportance::Normal);
    engine::Image* bg = WindowFactory::AddImage("Bg", root->transform(), {900, 620}, engine::Color(0.18f, 0.24f, 0.36f, 1));
    // Set before the children are made, because the text and both buttons use Bg as their parent.
    w->Bg = bg->rectTransform();
    engine::Text* content = WindowFactory::AddText("contentTxt", w->Bg, {800, 300}, 44);
    content->rectTransform()->SetAnchoredPosition({0, 100});
    content->gameObject()->AddComponent<engine::Localize>()->SetTerm("rate_content");
    engine::Button* cont =
        WindowFactory::AddButton("btnContinue", w->Bg, {340, 130}, w, [w] { w->OnClickContinue(); });
    // The buttons are 340 wide with centres at 190 and -190, which leaves a gap of 40 between
    // them.
    cont->rectTransform()->SetAnchoredPosition({190, -200});
    cont->GetComponent<engine::Image>()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    engine::Text* contText = WindowFactory::AddText("continueTxt", cont->transform(), {320, 110}, 44);
    contText->gameObject()->AddComponent<engine::Localize>()->SetTerm("rate_continue");
    engine::Button* cancel =
        WindowFactory::AddButton("btnCancel", w->Bg, {340, 130}, w, [w] { w->OnClickCancel(); });
    cancel->rectTransform()->SetAnchoredPosition({-190, -200});
    cancel->GetComponent<engine::Image>()->SetColor(engine::Color(0.55f, 0.6f, 0.68f, 1));
    engine::Text* cancelText = WindowFactory::AddText("cancelTxt", cancel->transform(), {320, 110}, 44);
    cancelText->gameObject()->AddComponent<engine::Localize>()->SetTerm("Cancel");
}

}  // namespace

REGISTER_WINDOW(Rate, BuildRate);
