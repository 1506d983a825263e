/*
 * Sells the aim item in one click. Continue checks that no item is armed and that the cash
 * suffices, opens the waiting hold and calls the answer handler directly, which reads "boolarrow"
 * from the resource loader. A good answer closes the window, takes the price, sets HaveAim on the
 * shared SingleGameConfig and announces the change. Cancel and the back key go through the same
 * close without touching cash or the flag.
 */
#include "campaign/BuyAimWindow.h"

#include "campaign/SingleGameConfig.h"
#include "data/NetBaseData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

engine::Routine BuyAimWindow::EnterAnimatoion() {
    // The pop starts from nothing and is not awaited, so it runs beside the base entry, and the
    // base routine alone decides when the entry ends.
    Bg->SetLocalScale(engine::Vector3::zero());
    engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    co_await BaseWindow::EnterAnimatoion();
}

void BuyAimWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    // HaveAim is read when the exit has finished. A purchase has set it, so the message that
    // enables the aim item goes out just for a window left with nothing armed.
    if (!SingleGameConfig::GetInstance()->HaveAim)
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableAimItem);
}

void BuyAimWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickCancel();
}

void BuyAimWindow::CloseSelf() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void BuyAimWindow::OnClickCancel() {
    CloseSelf();
}

void BuyAimWindow::OnClickContinue() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // One item at a time: an armed one is not sold again.
    if (SingleGameConfig::GetInstance()->HaveAim) {
        CloseSelf();
        return;
    }
    // The exact price is enough: 200 passes and leaves 0, while 199 opens CashNotEnough over this
    // window, which stays open.
    if (UserData::GetInstance()->GetCash() < kPrice) {
        ui->Show(UIWindowName::CashNotEnough, true);
        return;
    }
    // The hold has to begin before OnGetRes, because ending it is the first thing that method
    // does.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    OnGetRes("");
}

void BuyAimWindow::OnGetRes(const std::string&) {
    // Ended ahead of the checks, so a refused or unreadable answer does not leave the hold up.
    waiting_.End();
    UIManager* ui = UIManager::Instance();
    NetBaseData answer;
    bool ok = false;
    if (LoadResJason* loader = LoadResJason::_instance.Get()) {
        // Both fields are compared as text, and an answer that cannot be parsed leaves ok false,
        // as a missing loader does.
        ok = engine::JsonMapper::TryToObject(loader->LoadResourceTextfile("boolarrow"), answer) &&
             answer.code == "200" && answer.success == "true";
    } else {
        engine::Debug::LogError("BuyAimWindow: no resource answers to read \"boolarrow\" from");
    }
    // A failed purchase returns with cash and HaveAim unchanged and the window still open for
    // another try.
    if (!ok) {
        if (ui)
            TipsSingleButtonWindow::Tell("", engine::LocalizationManager::GetTranslation("Continue"));
        return;
    }
    CloseSelf();
    UserData* user = UserData::GetInstance();
    // Cash and flag change before Msg_ChangeAim is sent, so its listeners find the item armed and
    // the new balance, for example 450 down to 250.
    user->SetCash(user->GetCash() - kPrice, true);
    SingleGameConfig::GetInstance()->HaveAim = true;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ChangeAim);
}

namespace {

void BuildBuyAim(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<BuyAimWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->Bg = WindowFactory::AddImage("Bg", root->transform(), {860, 700}, engine::Color(0.2f, 0.25f, 0.35f, 1))
                ->rectTransform();
    // The label is made from the same kPrice that is charged, so the two cannot drift apart.
    WindowFactory::AddText("priceTxt", w->Bg, {600, 120}, 52)->SetText(std::to_string(BuyAimWindow::kPrice));
    engine::Button* buy =
        WindowFactory::AddButton("btnContinue", w->Bg, {360, 130}, w, [w] { w->OnClickContinue(); });
    buy->rectTransform()->SetAnchoredPosition({150, -220});
    buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    WindowFactory::AddText("buyTxt", buy->transform(), {340, 110}, 44)
        ->SetText(engine::LocalizationManager::GetTranslation("BUY"));
    engine::Button* cancel =
        WindowFactory::AddButton("btnCancel", w->Bg, {300, 130}, w, [w] { w->OnClickCancel(); });
    cancel->rectTransform()->SetAnchoredPosition({-200, -220});
    cancel->image()->SetColor(engine::Color(0.55f, 0.6f, 0.68f, 1));
    WindowFactory::AddText("cancelTxt", cancel->transform(), {280, 110}, 44)
        ->SetText(engine::LocalizationManager::GetTranslation("Cancel"));
}

}  // namespace

REGISTER_WINDOW(BuyAim, BuildBuyAim);
