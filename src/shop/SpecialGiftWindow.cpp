/*
 * Shows one offer as a pop-up and leaves the drawing, countdown and purchase to a SpecialOffer
 * that it owns. Awake builds that object, OnEnter hands it the caller's sData and draws it, Update
 * ticks it, and its callbacks lead back to OnClickCLose. One builder serves the three window ids,
 * which differ in panel colour.
 */
#include "shop/SpecialGiftWindow.h"

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

UIWindowName SpecialGiftWindow::IdFor(int frame) {
    if (frame == 0) return UIWindowName::GeneralGift;
    if (frame == 4) return UIWindowName::HalloweenGift;
    return UIWindowName::SpecialGift;
}

void SpecialGiftWindow::Awake() {
    BaseWindow::Awake();
    engine::Handle<SpecialGiftWindow> self(this);
    // The offer takes its own copy of parts, so the template must have filled them by now. The
    // handle turns these callbacks into no-ops once the window is destroyed. The flag is ignored
    // because the window closes whether or not the offer is sold out.
    offer_ = std::make_unique<SpecialOffer>(parts, true, [self](bool) {
        if (SpecialGiftWindow* w = self.Get()) w->OnClickCLose();
    });
    offer_->onContact = [self] {
        if (SpecialGiftWindow* w = self.Get()) w->OnClickCLose();
    };
}

void SpecialGiftWindow::RegisterWindowEvent() {
    offer_->Listen();
}

void SpecialGiftWindow::RemoveWindowEvent() {
    // A purchase under way finishes: its answer still reaches this cached window.
    if (!offer_->isPurchasing) offer_->StopListening();
}

void SpecialGiftWindow::OnEnter() {
    UserData* user = UserData::GetInstance();
    user->popGift = false;
    DataCache::Instance()->popup = false;
    if (user->popSpecialRecord) user->popSpecialRecord->count += 1;
    user->WritePopSpecialRecord();
    // The data must be in place before Init, which draws from it. For an offer that has already
    // run out, Init's first tick calls the retire callback at once.
    offer_->sData = sData;
    offer_->Init();
}

// The panel pops in beside the window's fade.
engine::Routine SpecialGiftWindow::EnterAnimatoion() {
    Bg->SetLocalScale(engine::Vector3::zero());
    engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    co_await BaseWindow::EnterAnimatoion();
}

void SpecialGiftWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickCLose();
}

void SpecialGiftWindow::Update() {
    if (CurState() == UIWindowState::DidEnter || CurState() == UIWindowState::Enter)
        offer_->Tick(engine::Time::deltaTime());
}

void SpecialGiftWindow::OnClickBuy() {
    offer_->OnClickBuy();
}

void SpecialGiftWindow::OnClickCLose() {
    // Callbacks may arrive after the window has closed, since a purchase under way keeps
    // listening; the check then leaves the manager alone.
    if (UIManager* ui = UIManager::Instance())
        if (ui->IsWindowInShowing(WindowName())) ui->Close(WindowName(), true, false);
}

namespace {

void BuildSpecialGift(engine::GameObject* root, engine::Color color) {
    auto* w = WindowFactory::MakeWindow<SpecialGiftWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f, 0.5f);
    w->SetInteractableByState();
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WindowFactory::AddImage("Bg", t, {900, 620}, color);
    w->Bg = bg->rectTransform();
    w->parts = SpecialOffer::BuildParts(bg, true, w, [w] { w->OnClickBuy(); });
    engine::Button* close = WindowFactory::AddButton("btnClose", w->Bg, {100, 100}, w, [w] { w->OnClickCLose(); });
    close->rectTransform()->SetAnchoredPosition({420, 290});
    WindowFactory::SetPicture(close, "ui/close");
}

}  // namespace

REGISTER_WINDOW(GeneralGift, [](engine::GameObject* r) { BuildSpecialGift(r, engine::Color(0.2f, 0.3f, 0.45f, 1)); });
REGISTER_WINDOW(HalloweenGift, [](engine::GameObject* r) { BuildSpecialGift(r, engine::Color(0.45f, 0.25f, 0.1f, 1)); });
REGISTER_WINDOW(SpecialGift, [](engine::GameObject* r) { BuildSpecialGift(r, engine::Color(0.35f, 0.15f, 0.4f, 1)); });
