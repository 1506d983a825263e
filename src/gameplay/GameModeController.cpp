/*
 * Steps a play mode through loading, play and close on messages. The flags loading_, loaded and
 * playing each go from false to true, so repeated messages do nothing, and StartGame has no effect
 * until LoadOver has run.
 */
#include "gameplay/GameModeController.h"

#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void GameModeController::Awake() {
    Listen(MessageDefine::Msg_LoadingUIDidEnter, &GameModeController::InitGame);
    Listen(MessageDefine::Msg_LoadingUIExitOver, &GameModeController::StartGame);
    Listen(CloseMessage(), &GameModeController::OnCloseSelf);
}

void GameModeController::Start() {
    UIManager* ui = UIManager::Instance();
    BaseWindow* loading = ui ? ui->GetWindow(UIWindowName::Loading) : nullptr;
    // Covers a controller created after Loading has finished entering, when that message has
    // already been sent.
    if (loading && ui->IsWindowInShowing(UIWindowName::Loading) &&
        loading->CurState() == UIWindowState::DidEnter)
        InitGame(MsgData());
}

void GameModeController::OnDestroy() {
    StopListening();
}

void GameModeController::InitGame(const MsgData&) {
    if (loading_) return;
    // Set before StartLoading, which may call LoadOver within the same call.
    loading_ = true;
    StartLoading();
}

void GameModeController::LoadOver() {
    loaded = true;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SingleGameLoadOver);
}

void GameModeController::StartGame(const MsgData&) {
    if (!loaded || playing) return;
    playing = true;
    BeginPlay();
}

void GameModeController::OnCloseSelf(const MsgData&) {
    engine::Debug::Log("Mode: " + gameObject()->name() + " ends");
    OnClose();
    StopListening();
    engine::Object::Destroy(gameObject());
}
