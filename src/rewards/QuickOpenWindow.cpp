/*
 * Sells the chest just won for cash, or lets it go. Open hands the chest to the window, OnEnter
 * fills in price and picture, and the two buttons lead to OnClickContinue or OnClickGiveup.
 * OnQuickOpen sorts the server's answer into retry, refusal or success, and on success closes the
 * offer, grants the content and starts the reveal.
 */
#include "rewards/QuickOpenWindow.h"

#include <string>

#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "net/HttpNetWork.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

// The lambda holds its own copy of the chest, because the window loads asynchronously and the
// caller's object may be gone when the callback runs.
void QuickOpenWindow::Open(const QuickOpenChest& won) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::QuickOpen, true, [won](BaseWindow* w) {
        if (auto* offer = dynamic_cast<QuickOpenWindow*>(w)) offer->chest = won;
    });
}

void QuickOpenWindow::OnEnter() {
    price->SetText(std::to_string(chest.cost_cash));
    // A quality outside 1..4 has no slot picture, so the general one set in BuildQuickOpen stays.
    if (chestImg && chest.box_quality >= 1 && chest.box_quality <= 4)
        chestImg->SetSprite(engine::Resources::Load<engine::Sprite>("chest/slot_" + std::to_string(chest.box_quality)));
}

void QuickOpenWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickGiveup();
}

void QuickOpenWindow::CloseSelf() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void QuickOpenWindow::OnClickContinue() {
    // A balance equal to the price is enough: 50 cash buys a chest of 50. Retry comes through here
    // as well, so the balance is compared again before each new request.
    if (UserData::GetInstance()->GetCash() < chest.cost_cash) {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableQuikOpen);
        CloseSelf();
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::FloatCash);
        return;
    }
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->QuickOpenBox(std::to_string(chest.box_id), std::to_string(chest.cost_cash),
                                             NetCallback(this, [this](NetResponse r) { OnQuickOpen(r); }));
}

void QuickOpenWindow::OnQuickOpen(const NetResponse& response) {
    // Comes before any branch, so no outcome leaves the waiting window up over a tip or the
    // reveal.
    waiting_.End();
    // Retry is offered when both flags are set; any other failure is left to ChestGrant::Read and
    // ends in the one-button tip.
    if (response.IsError && response.NetWorkError) {
        // The tip may outlive this window, so its button goes through a handle and does nothing
        // once the window is gone.
        engine::Handle<QuickOpenWindow> self(this);
        TipsDoubleButtonWindow::Ask(response.Error, engine::LocalizationManager::GetTranslation("Retry"), engine::LocalizationManager::GetTranslation("Cancel"), [self] {
            if (QuickOpenWindow* w = self.Get()) w->OnClickContinue();
        }, {}, false);
        return;
    }
    OpenBoxData opened;
    if (!ChestGrant::Read(response, opened, "QuickOpenWindow: open", ChestGrant::Cash::FromAnswer)) {
        TipsSingleButtonWindow::Tell(response.Error, engine::LocalizationManager::GetTranslation("Continue"), {}, false);
        return;
    }
    CloseSelf();
    // Granting comes before the reveal, whose big cards work out the old balances by subtracting
    // from the new ones. A quality 2 chest is revealed as kind 4, quality 1 as kind 3.
    const OpenBoxReward shown = ChestGrant::Grant(opened, ChestGrant::Cash::FromAnswer, "QuickOpenWindow: open");
    ChestPopups::Reveal(GetLevelByQuality(chest.box_quality), shown);
}

// No request is sent here; giving up is the message and the close.
void QuickOpenWindow::OnClickGiveup() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableQuikOpen);
    CloseSelf();
}

namespace {

void BuildQuickOpen(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<QuickOpenWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* panel = WindowFactory::AddImage("Bg", t, {860, 760}, engine::Color(0.16f, 0.2f, 0.3f));
    engine::Transform* p = panel->transform();
    engine::Text* title = WindowFactory::AddText("titleTxt", p, {800, 90}, 50);
    title->SetText(engine::LocalizationManager::GetTranslation("Chest slots are full"));
    title->rectTransform()->SetAnchoredPosition({0, 290});
    w->chestImg = WindowFactory::AddImage("chestImg", p, {300, 300});
    WindowFactory::SetPicture(w->chestImg, "ui/chest");
    w->chestImg->rectTransform()->SetAnchoredPosition({0, 70});
    engine::Button* open = WindowFactory::AddButton("btnContinue", p, {320, 120}, w, [w] { w->OnClickContinue(); });
    open->rectTransform()->SetAnchoredPosition({170, -240});
    w->price = WindowFactory::AddText("price", open->transform(), {300, 100}, 48);
    WindowFactory::SetLeadingPicture(w->price, "ui/cash");
    engine::Button* giveUp = WindowFactory::AddButton("btnGiveup", p, {320, 120}, w, [w] { w->OnClickGiveup(); });
    giveUp->rectTransform()->SetAnchoredPosition({-170, -240});
    WindowFactory::AddText("giveupTxt", giveUp->transform(), {300, 100}, 44)
        ->SetText(engine::LocalizationManager::GetTranslation("Give up"));
}

}  // namespace

REGISTER_WINDOW(QuickOpen, BuildQuickOpen);
