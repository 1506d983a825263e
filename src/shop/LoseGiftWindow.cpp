/*
 * Shows a single discounted item and leaves the buying to a SpecialOffer. Awake creates offer_,
 * OnEnter copies the opener's sData into it and calls Init, and Update passes it the frame time.
 * The offer's callbacks end in CloseKept, while the close button and the back key go through
 * OnClickCLose.
 */
#include "shop/LoseGiftWindow.h"

#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void LoseGiftWindow::Awake() {
    BaseWindow::Awake();
    engine::Handle<LoseGiftWindow> self(this);
    // The bool is ignored: the window closes whichever value the offer reports.
    offer_ = std::make_unique<SpecialOffer>(parts, false, [self](bool) {
        if (LoseGiftWindow* w = self.Get()) w->CloseKept();
    });
    offer_->onContact = [self] {
        if (LoseGiftWindow* w = self.Get()) w->CloseKept();
    };
}

void LoseGiftWindow::Update() {
    offer_->Tick(engine::Time::deltaTime());
}

void LoseGiftWindow::RegisterWindowEvent() {
    offer_->Listen();
}

void LoseGiftWindow::RemoveWindowEvent() {
    // While a purchase runs the subscription stays, so the store's answer can still reach offer_
    // after the window has left the screen.
    if (!offer_->isPurchasing) offer_->StopListening();
}

void LoseGiftWindow::OnEnter() {
    SpecialData& d = offer_->sData;
    // A kept window can be shown again, so the record is reset first and nothing but the fields
    // copied below comes from the opener.
    d = SpecialData{};
    d.item_id = sData.item_id;
    d.original_price = sData.original_price;
    d.price = sData.price;
    d.discount = sData.discount;
    d.frame = sData.frame;
    d.identifier = sData.identifier;
    offer_->Init();
}

// The panel pops in beside the window's fade.
engine::Routine LoseGiftWindow::EnterAnimatoion() {
    Bg->SetLocalScale(engine::Vector3::zero());
    // Not awaited, so it runs during the base animation. OutBack goes a little past 1 before it
    // settles.
    engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    co_await BaseWindow::EnterAnimatoion();
}

void LoseGiftWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickCLose();
}

void LoseGiftWindow::OnClickBuy() {
    offer_->OnClickBuy();
}

void LoseGiftWindow::OnClickCLose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void LoseGiftWindow::CloseKept() {
    // A callback may come when the window is no longer showing; the check skips the close then.
    if (UIManager* ui = UIManager::Instance())
        if (ui->IsWindowInShowing(WindowName())) ui->Close(WindowName(), true, false);
}

namespace {

void BuildLoseGift(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LoseGiftWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f, 0.5f);
    w->SetInteractableByState();
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WindowFactory::AddImage("Bg", t, {900, 620}, engine::Color(0.3f, 0.2f, 0.25f, 1));
    w->Bg = bg->rectTransform();
    w->parts = SpecialOffer::BuildParts(bg, false, w, [w] { w->OnClickBuy(); });
    engine::Button* close = WindowFactory::AddButton("btnClose", w->Bg, {100, 100}, w, [w] { w->OnClickCLose(); });
    close->rectTransform()->SetAnchoredPosition({420, 290});
    WindowFactory::SetPicture(close, "ui/close");
}

}  // namespace

REGISTER_WINDOW(LoseGift, BuildLoseGift);
