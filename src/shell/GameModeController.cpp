#include "shell/GameModeController.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void GameModeController::Awake() {
    Listen(MessageDefine::Msg_LoadingUIDidEnter, &GameModeController::OnLoadingDidEnter);
    Listen(MessageDefine::Msg_LoadingUIExitOver, &GameModeController::OnLoadingExitOver);
    Listen(CloseMessage(), &GameModeController::OnClose);
}

void GameModeController::Start() {
    UIManager* ui = UIManager::Instance();
    BaseWindow* loading = ui ? ui->GetWindow(UIWindowName::Loading) : nullptr;
    // The window may have sent its message before Awake subscribed, so its state is asked for
    // directly.
    if (loading && ui->IsWindowInShowing(UIWindowName::Loading) &&
        loading->CurState() == UIWindowState::DidEnter)
        Load();
}

void GameModeController::Load() {
    if (loaded) return;
    // Set before the loading and the message, so that a call arriving here while they run returns
    // at once.
    loaded = true;
    LoadAssets();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SingleGameLoadOver);
}

void GameModeController::OnLoadingDidEnter(const MsgData&) {
    Load();
}

void GameModeController::OnLoadingExitOver(const MsgData&) {
    // An exit message that comes before loading is dropped, not remembered; play then waits for a
    // later one.
    if (!loaded || playing) return;
    playing = true;
    BeginPlay();
}

void GameModeController::OnClose(const MsgData&) {
    engine::Debug::Log("Mode: " + gameObject()->name() + " ends");
    StopListening();
    engine::Object::Destroy(gameObject());
}

const char* CampaignModeStandIn::CloseMessage() const {
    return MessageDefine::CLOSE_SINGLE;
}

void CampaignModeStandIn::BeginPlay() {
    engine::Debug::Log("Mode: " + gameObject()->name() + " begins (stand-in)");
}

namespace {

// Answers one exact path with a stand-in controller; a template registered under that path wins.
void ProvideStandIn(const std::string& path, const std::string& name) {
    auto standIn = std::make_shared<engine::GameObjectTemplate>(
        name, [](engine::GameObject* root) { root->AddComponent<CampaignModeStandIn>(); });
    // The lambda shares ownership of the template, so it lives as long as the provider and each
    // request gets the same object.
    engine::Resources::RegisterProvider(path, [path, standIn](const std::string& asked) {
        return asked == path ? std::static_pointer_cast<engine::Asset>(standIn) : nullptr;
    });
}

[[maybe_unused]] const bool kStandInsProvided = [] {
    ProvideStandIn(ManagerScene::GuideTemplate, "guideGame");
    ProvideStandIn(ManagerScene::SingleTemplate, "SingleGame");
    return true;
}();

}  // namespace
