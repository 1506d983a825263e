/*
 * Closes itself once two independent conditions hold: the minimum time has run and the load-over
 * message has come. OnDidEnter starts the timer, OnLoadOver sets the other flag, and Update tests
 * both on each call, so they may arrive in either order.
 */
#include "shell/LoadingWindow.h"

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void LoadingWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_SingleGameLoadOver, &LoadingWindow::OnLoadOver);
}

void LoadingWindow::OnLoadOver(const MsgData&) {
    loadOver = true;
}

void LoadingWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
    if (loadingTxt) loadingTxt->SetText(engine::LocalizationManager::GetTranslation("Loading"));
}

void LoadingWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
    // Counting starts here and not in OnEnter, so the time spent entering is not part of the
    // minimum.
    startCount = true;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_LoadingUIDidEnter);
}

void LoadingWindow::Update() {
    engine::Resources::ReadAhead();
    if (startCount && !timeEnough) {
        counter += engine::Time::deltaTime();
        // With the default 3.0 and steps of 0.5, the sixth counted step sets timeEnough, and the
        // test below can close the window in that same call.
        if (counter >= minLoadingTime) {
            timeEnough = true;
            startCount = false;
        }
    }
    if (timeEnough && loadOver) {
        // Cleared before the close request, so further updates while the window is closing do not
        // ask again.
        loadOver = false;
        if (UIManager* manager = UIManager::Instance()) manager->Close(WindowName(), true, true);
    }
}

void LoadingWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}
void LoadingWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

void LoadingWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_LoadingUIExitOver);
}

namespace {

void BuildLoading(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LoadingWindow>(root);
    w->SetFade(0.1f, 0.3f);
    w->SetWindowLayer(UIWindowLayer::Top);
    WindowFactory::AddFullScreenImage("bg", root->transform(), engine::Color(0.08f, 0.1f, 0.14f, 1.0f));
    w->loadingTxt = WindowFactory::AddText("loadingTxt", root->transform(), {800, 120}, 60);
    w->loadingTxt->rectTransform()->SetAnchoredPosition({0, -700});
}

}  // namespace

REGISTER_WINDOW(Loading, BuildLoading);
