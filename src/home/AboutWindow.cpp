/*
 * Shows the contact window, with rows for the WeChat account, the service phone and the support
 * e-mail. BuildAbout creates the window and its rows and ties each button to a click handler,
 * which passes the request to SDKManager. A missing WeChat app is reported back by message and
 * answered with a tip.
 */
#include "home/AboutWindow.h"

#include "engine/Settings.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void AboutWindow::Start() {
    BaseWindow::Start();
    // Hides the row when the switch is off. The other rows keep their places, since their
    // positions are fixed.
    if (Wechat) Wechat->SetActive(SDKManager::SwitchState("wechat"));
}

void AboutWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_NoWechat, &AboutWindow::OnNoWechat);
}

void AboutWindow::OnClickWechat() {
    // Copied before the question is asked, so the account is ready to paste whichever button is
    // pressed.
    SDKManager::CopyWechat();
    // The empty callback belongs to the "later" button; only the second button opens WeChat.
    TipsDoubleButtonWindow::Ask("微信号已经成功复制，请前往微信搜索并关注！", "稍后前往", "前往关注", {},
                                [] { SDKManager::GotoWechat(); });
}

void AboutWindow::OnNoWechat(const MsgData&) {
    TipsSingleButtonWindow::Tell("检测到您没有安装微信，请安装后再使用！", "确定");
}

void AboutWindow::OnClickPhoneNumber() {
    SDKManager::CallPhone(engine::Settings::GetString("service_phone"));
}

void AboutWindow::OnClickEmail() {
    SDKManager::GotoEmail();
}

void AboutWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void AboutWindow::OnBack() {
    // The back action closes the window only while it accepts input, just as its buttons do.
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

namespace {

using WF = WindowFactory;

// Binds a member function to this window and returns the row's object for the caller to keep.
// Callers place rows 160 apart, which leaves 30 between buttons 130 high.
engine::GameObject* Row(AboutWindow* w, engine::Transform* parent, const char* name, const std::string& text, float y,
                        void (AboutWindow::*onClick)()) {
    return WF::LabelledButton(name, parent, {760, 130}, w, [w, onClick] { (w->*onClick)(); }, text, {0, y},
                              engine::Color(0.22f, 0.27f, 0.4f, 1), 40)
        ->gameObject();
}

void BuildAbout(engine::GameObject* root) {
    auto* w = WF::MakeWindow<AboutWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::RectTransform* bg =
        WF::AddImage("Bg", t, {860, 820}, engine::Color(0.14f, 0.18f, 0.28f, 0.98f))->rectTransform();
    WF::Label("titleTxt", bg, {700, 100}, 56, "关于我们", {0, 320});
    WF::LabelledButton("btnClose", bg, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {370, 330},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
    // Start switches this object on or off, so the row has to be stored in the field.
    w->Wechat = Row(w, bg, "Wechat", "微信公众号：" + engine::Settings::GetString("wechat_account"), 150,
                    &AboutWindow::OnClickWechat);
    w->phoneNumber = Row(w, bg, "phoneNumber", "客服电话：" + engine::Settings::GetString("service_phone"), -10,
                         &AboutWindow::OnClickPhoneNumber);
    w->email = Row(w, bg, "email", "客服邮箱：" + engine::Settings::GetString("support_email"), -170,
                   &AboutWindow::OnClickEmail);
}

}  // namespace

REGISTER_WINDOW(About, BuildAbout);
