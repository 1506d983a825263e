#include "home/LobbyWindow.h"

#include <string>

#include "data/UserData.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void LobbyWindow::RateusWindow() {
    if (!canTouch) return;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Rate, true);
}

void LobbyWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_CoinUpdate, &LobbyWindow::ShowBalances);
    Listen(MessageDefine::Msg_CashUpdate, &LobbyWindow::ShowBalances);
}

void LobbyWindow::ShowBalances(const MsgData&) {
    UserData* user = UserData::GetInstance();
    if (coinTxt) coinTxt->SetText(std::to_string(user->GetCoin()));
    if (cashTxt) cashTxt->SetText(std::to_string(user->GetCash()));
}

void LobbyWindow::OnEnter() {
    ShowBalances();
}
namespace {

void BuildTop(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LobbyWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Fix);
    engine::RectTransform* bar =
        WindowFactory::AddImage("bar", root->transform(), {1080, 160})->rectTransform();
    bar->SetAnchoredPosition({0, 880});
    w->coinTxt = WindowFactory::AddText("coinTxt", bar, {300, 100}, 44);
    w->coinTxt->rectTransform()->SetAnchoredPosition({-200, 0});
    WindowFactory::SetLeadingPicture(w->coinTxt, "ui/coin");
    w->cashTxt = WindowFactory::AddText("cashTxt", bar, {300, 100}, 44);
    w->cashTxt->rectTransform()->SetAnchoredPosition({150, 0});
    WindowFactory::SetLeadingPicture(w->cashTxt, "ui/cash");
    engine::Button* rate =
        WindowFactory::AddButton("btnRate", bar, {120, 120}, w, [w] { w->RateusWindow(); });
    rate->rectTransform()->SetAnchoredPosition({450, 0});
    WindowFactory::SetPicture(rate, "ui/rate");
}

}  // namespace

REGISTER_WINDOW(Top, BuildTop);
