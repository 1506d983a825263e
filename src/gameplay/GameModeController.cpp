#include "gameplay/GameModeController.h"

#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void GameModeController::Awake() {
    Listen(MessageDefine::Msg_LoadingUIDidEnter, funmsg(this, &GameModeController::InitGame));
    Listen(MessageDefine::Msg_LoadingUIExitOver, funmsg(this, &GameModeController::StartGame));
    Listen(CloseMessage(), funmsg(this, &GameModeController::OnCloseSelf));
}

void GameModeController::Start() {
    UIManager* ui = UIManager::Instance();
    BaseWindow* loading = ui ? ui->GetWindow(UIWindowName::Loading) : nullptr;
    if (loading && ui->IsWindowInShowing(UIWindowName::Loading) &&
        loading->CurState() == UIWindowState::DidEnter)
        InitGame(MsgData());
}

void GameModeController::OnDestroy() {
    RemoveListeners();
}

void GameModeController::Listen(const char* id, funmsg listener) {
    UnsafeMsgCenter::Instance().Register(id, listener);
    listeners_.emplace_back(id, std::move(listener));
}

void GameModeController::RemoveListeners() {
    auto& centre = UnsafeMsgCenter::Instance();
    for (const auto& [id, listener] : listeners_) centre.Remove(id, listener);
    listeners_.clear();
}

void GameModeController::InitGame(const MsgData&) {
    if (loading_) return;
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
    RemoveListeners();
    engine::Object::Destroy(gameObject());
}
