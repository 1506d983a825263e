/*
 * Takes the lobby from preloading to an open window in two stages joined by messages. Start loads
 * templates in a coroutine and then reports them ready; a later message, sent when the loading
 * screen has gone, opens the window. Both stages switch on GoToView, so a new target needs a case
 * in OnLoadingOver, and one in LoadRes if it is to be preloaded. Static initialisers at the bottom
 * register the template and the hook that sets GoToView.
 */
#include "flow/Menu.h"

#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "flow/ShellPlatform.h"
#include "home/HomeWindow.h"
#include "net/HttpNetWork.h"
#include "shell/GameUtil.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/ResourcesManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void Menu::Awake() {
    engine::Time::SetTimeScale(1.0f);
    Listen(MessageDefine::Msg_LoadingUIExitOver, &Menu::OnLoadingOver);
    Listen(MessageDefine::OPEN_LobbyBGM, &Menu::OnOpenBgm);
    Listen(MessageDefine::CLOSE_MENU, &Menu::OnCloseSelf);
    ResourcesManager::RemoveAll();
}

void Menu::Start() {
    StartCoroutine(LoadRes());
}

// The awaits run one after another and the message follows the last of them. HomeSearch and None
// preload nothing here and report at once.
engine::Routine Menu::LoadRes() {
    switch (GoToView) {
        case UIWindowName::Home:
            co_await ResourcesManager::LoadAsync("UIWindow/HomeWindow");
            break;
        case UIWindowName::Map:
            co_await ResourcesManager::LoadAsync("UIWindow/HomeWindow");
            co_await ResourcesManager::LoadAsync("UIWindow/MapWindow");
            break;
        case UIWindowName::Match:
            co_await ResourcesManager::LoadAsync("UIWindow/HomeWindow");
            co_await ResourcesManager::LoadAsync("UIWindow/MatchWindow");
            break;
        default:
            break;
    }
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SingleGameLoadOver);
}

void Menu::PlayLobbyMusic() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_LobbyBGM, MicData("lobby_bgm", true));
}

void Menu::OnLoadingOver(const MsgData&) {
    if (UIManager* ui = UIManager::Instance()) {
        switch (GoToView) {
            case UIWindowName::HomeSearch:
                ui->Show(UIWindowName::HomeSearch);
                break;
            case UIWindowName::Home:
                ui->Show(UIWindowName::Top);
                // The callback hands the window the page left beforehand in HomeWindow::willGoto;
                // the cast skips a window of another type.
                ui->Show(UIWindowName::Home, true, [](BaseWindow* w) {
                    if (auto* home = dynamic_cast<HomeWindow*>(w)) home->page = HomeWindow::willGoto;
                });
                break;
            case UIWindowName::Map:
                ui->Show(UIWindowName::Top);
                ui->Show(UIWindowName::Map);
                break;
            case UIWindowName::Match:
                ui->Show(UIWindowName::Match);
                break;
            default:
                break;
        }
    }
    PlayLobbyMusic();
}

void Menu::OnOpenBgm(const MsgData&) {
    PlayLobbyMusic();
}

void Menu::OnCloseSelf(const MsgData&) {
    StopListening();
    engine::Object::Destroy(gameObject());
}

// A link to another player's race restarts the login, and the early return keeps the race id for
// that flow. In the other cases, losing focus included, the id is dropped so that it cannot
// trigger later.
void Menu::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && HttpNetWork::isLogin && !ShellPlatform::Purchasing() &&
        ShellPlatform::CanEnterChallenge()) {
        const std::string raceId = ShellPlatform::GetDeeplinkRaceId();
        if (!GameUtil::IsNullOrEmpty(raceId) &&
            ShellPlatform::GetDeeplinkUserId() != UserData::GetInstance()->user_id) {
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin);
            return;
        }
    }
    ShellPlatform::ResetDeeplinkRaceId();
}

namespace {

void BuildMenu(engine::GameObject* root) {
    root->AddComponent<Menu>();
}

[[maybe_unused]] const bool kMenuRegistered = [] {
    engine::Resources::RegisterTemplate(ManagerScene::MenuTemplate, "Menu", BuildMenu);
    return true;
}();

// GoToView has to be set before Start runs, since LoadRes picks the templates by it.
REGISTER_HOOK(LobbyGoToView, ManagerScene::SetLobbyGoToView,
              [](engine::GameObject* lobby, UIWindowName goToView) {
                  if (Menu* menu = lobby->GetComponent<Menu>()) menu->GoToView = goToView;
              });

}  // namespace
