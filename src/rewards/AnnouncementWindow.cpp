/*
 * Fills the notice from the cached announcement and turns the player's choice into one message
 * sent after the window has closed. OK and Offline note their message in sendOnExit_ and start the
 * close; OnDidExit takes the message out and sends it. The back key clears the note, so that close
 * stays silent, and Exit ends the game without closing the window first.
 */
#include "rewards/AnnouncementWindow.h"

#include "engine/Application.h"
#include "engine/Localization.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void AnnouncementWindow::OnEnter() {
    sendOnExit_ = nullptr;
    Fill();
}

// Without an announcement the text is empty and the normal form with OK is used, so the window can
// still be dismissed.
void AnnouncementWindow::Fill() {
    const auto& data = RewardCache::Instance()->announcementData;
    const bool stop = data && data->stop_server;
    if (content) content->SetText(data ? data->content : std::string());
    if (btnOK) btnOK->SetActive(!stop);
    if (btnExit) btnExit->SetActive(stop);
    if (btnOffline) btnOffline->SetActive(stop);
}

void AnnouncementWindow::OnClickOK() {
    // A noted message means a close is under way. A second tap, or Offline right after OK, is
    // ignored, so the first choice stands and one message is sent.
    if (sendOnExit_) return;
    sendOnExit_ = MessageDefine::Msg_AnnouncementClose;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void AnnouncementWindow::OnClickOffline() {
    if (sendOnExit_) return;
    sendOnExit_ = MessageDefine::Msg_LoginContinue;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void AnnouncementWindow::OnClickExit() {
    SDKManager::Quit();
    // The platform bridge ends only a phone's process; here the game ends itself.
    engine::Application::Quit();
}

void AnnouncementWindow::OnBack() {
    if (!canvasGroup->interactable()) return;
    sendOnExit_ = nullptr;
    // The last argument is false here and true for the two buttons: the back key keeps the
    // instance in the cache, the buttons drop it.
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void AnnouncementWindow::OnDidExit() {
    // Taken out and cleared before the base class runs, so a cached window starts its next showing
    // without an old message, and listeners act after the exit is complete.
    const char* message = sendOnExit_;
    sendOnExit_ = nullptr;
    BaseWindow::OnDidExit();
    if (message) UnsafeMsgCenter::Send(message);
}

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void BuildAnnouncement(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<AnnouncementWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WindowFactory::AddImage("Bg", t, {920, 1100}, engine::Color(0.14f, 0.18f, 0.28f, 0.97f));
    WindowFactory::Label("titleTxt", bg->transform(), {840, 100}, 56, T("Notice"), {0, 470});
    w->content = WindowFactory::Label("content", bg->transform(), {820, 760}, 40, "", {0, 40},
                                      engine::TextAnchor::UpperLeft);
    const engine::Color green(0.25f, 0.62f, 0.3f, 1.0f);
    const engine::Color grey(0.45f, 0.45f, 0.5f, 1.0f);
    // OK spans x -180 to 180 and overlaps both Exit (-360 to -40) and Offline (40 to 360), so Fill
    // must never leave the two forms' buttons active together.
    w->btnOK = WindowFactory::LabelledButton("btnOK", bg->transform(), {360, 120}, w, [w] { w->OnClickOK(); },
                                             T("OK"), {0, -450}, green)->gameObject();
    w->btnExit = WindowFactory::LabelledButton("btnExit", bg->transform(), {320, 120}, w,
                                               [w] { w->OnClickExit(); }, T("Exit"), {-200, -450}, grey)
                     ->gameObject();
    w->btnOffline = WindowFactory::LabelledButton("btnOffline", bg->transform(), {320, 120}, w,
                                                  [w] { w->OnClickOffline(); }, T("Offline"), {200, -450}, green)
                        ->gameObject();
}

}  // namespace

REGISTER_WINDOW(Announcement, BuildAnnouncement);
