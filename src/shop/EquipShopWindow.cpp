/*
 * Runs the page around the three kind panels: the tab toggles choose the active panel, and the red
 * dots and owned count are redrawn as state changes. A tab handler activates its panel before
 * FreshOwnNum, which reads the panels' active flags to choose the count. The owned filter is
 * passed on through OwnedOn and a message without data, so the flag must be set first. The render
 * texture is attached shortly after Start and released in OnDestroy.
 */
#include "shop/EquipShopWindow.h"

#include "data/GameData.h"
#include "engine/Handle.h"
#include "engine/Localization.h"
#include "net/HttpNetWork.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/EquipRows.h"

void EquipShopWindow::Awake() {
    ListenLanguage(&EquipShopWindow::OnLocalized);
    Listen(MessageDefine::Msg_UpdateEquipDot, &EquipShopWindow::UpdateEquipDot);
}

void EquipShopWindow::Start() {
    // Drawn once directly, as items may have been marked before this page was listening.
    UpdateEquipDot({});
    if (bowPanel) bowPanel->SetActive(true);
    engine::Handle<EquipShopWindow> self(this);
    // Taking the handler as a member pointer lets one lambda serve all four toggles.
    auto connect = [this, self](engine::Toggle* toggle, void (EquipShopWindow::*handler)(bool)) {
        if (!toggle) return;
        toggle->onValueChanged.AddListener(this, [self, handler](bool on) {
            if (EquipShopWindow* w = self.Get()) (w->*handler)(on);
        });
    };
    connect(bowToggle, &EquipShopWindow::OnBowChange);
    connect(arrowToggle, &EquipShopWindow::OnArrowChange);
    connect(sightToggle, &EquipShopWindow::OnSightChange);
    connect(ownToggle, &EquipShopWindow::OnValueChange);
    // The handlers are called directly, so the page opens on the bows whatever the toggles' own
    // state.
    OnBowChange(true);
    OnArrowChange(false);
    OnSightChange(false);
    // Counted again now that all three panels are set: during OnBowChange the arrow panel could
    // still be active, and FreshOwnNum tests it first.
    FreshOwnNum();
    Invoke("DelaySet", kDelaySet, [self] {
        if (EquipShopWindow* w = self.Get()) w->DelaySet();
    });
}

void EquipShopWindow::OnEnable() {
    // Items come from chests and offers while the page is away too.
    FreshOwnNum();
    if (HttpNetWork::isLogin && RewardCache::Instance()->day_active)
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::RandomGift, true);
}

void EquipShopWindow::OnDestroy() {
    StopListening();
    // Camera and image can be destroyed before the page, so each is checked. Both let go of the
    // texture before the page drops its own reference.
    if (equipCamera && equipCamera->IsAlive()) equipCamera->targetTexture = nullptr;
    if (previewImage && previewImage->IsAlive()) previewImage->SetRenderTexture(nullptr);
    renderTex.reset();
}

void EquipShopWindow::OnBowChange(bool on) {
    // Switching a tab off writes no count; the tab switched on does.
    if (bowPanel) bowPanel->SetActive(on);
    if (on) FreshOwnNum();
}

void EquipShopWindow::OnArrowChange(bool on) {
    if (arrowPanel) arrowPanel->SetActive(on);
    if (on) FreshOwnNum();
}

void EquipShopWindow::OnSightChange(bool on) {
    if (sightPanel) sightPanel->SetActive(on);
    if (on) FreshOwnNum();
}

void EquipShopWindow::OnValueChange(bool on) {
    // Set before the message goes out, because the panels read it back from this window to choose
    // their carousel.
    OwnedOn = on;
    // The label names the other choice.
    if (ownTxt) ownTxt->SetText(engine::LocalizationManager::GetTranslation(on ? "ALL" : "OWNED"));
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EquipOwnStateChange);
}

void EquipShopWindow::UpdateEquipDot(const MsgData&) {
    auto show = [](engine::GameObject* dot, EquipKind kind) {
        if (!dot) return;
        const std::vector<int>* list = equip_rows::Dots(kind);
        // A missing record counts as an empty one and hides the dot.
        dot->SetActive(list && !list->empty());
    };
    show(bowDot, EquipKind::Bow);
    show(arrowDot, EquipKind::Arrow);
    show(sightDot, EquipKind::Sight);
}

void EquipShopWindow::FreshOwnNum() {
    if (!ownNum) return;
    GameData* d = GameData::GetInstance();
    // Tested in the order arrow, bow, sight, with sights also the result when no panel is active.
    // Five owned bows give "5/28".
    if (arrowPanel && arrowPanel->activeSelf())
        ownNum->SetText(std::to_string(d->GetOwneArrowNum()) + "/" + std::to_string(kArrowTotal));
    else if (bowPanel && bowPanel->activeSelf())
        ownNum->SetText(std::to_string(d->GetOwneBowNum()) + "/" + std::to_string(kBowTotal));
    else
        ownNum->SetText(std::to_string(d->GetOwneSightNum()) + "/" + std::to_string(kSightTotal));
}

void EquipShopWindow::OnLocalized() {
    if (myEquipTxt) myEquipTxt->SetText(engine::LocalizationManager::GetTranslation("MY EQUIPMENT"));
}

void EquipShopWindow::DelaySet() {
    // Both ends are joined together: the camera draws into the texture that the image shows.
    if (equipCamera) equipCamera->targetTexture = renderTex;
    if (previewImage) previewImage->SetRenderTexture(renderTex);
}
