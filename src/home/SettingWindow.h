#pragma once
// The settings (window Setting = 58), opened by the top bar's settings button: the lobby music, in-game
// music and sound-effect switches (stored by SoundManager as "lobby_music", "ingame_music", "effect"), the
// version, the language choice (Language), feedback (Contact, logged in only), the credits (SpecialThanks),
// the store rating ("rate" = 1 after the first press), and the channel's row: gift codes (CDKey) and About
// on TOLVA, the fan page, logins and shares elsewhere. The developer inputs (arena entry, run limit, win and
// draw switches of GameShare) show only with the setting "developer_tools".
//
// Messages: listens for "Msg_WechatLogInSuccess" while shown; sends "OPEN_LobbyBGM" when the lobby music is
// switched on and "Msg_ReLogin" from the login tip or a WeChat login.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/SwapToggle.h"
#include "shell/WaitingWindow.h"

class SettingWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::CanvasGroup* childPanelCanvas = nullptr;
    SwapToggle* lobbyToggle = nullptr;
    SwapToggle* soundToggle = nullptr;
    SwapToggle* ingameToggle = nullptr;
    engine::Text* version = nullptr;
    engine::InputField* runLimite = nullptr;
    engine::InputField* entryId = nullptr;
    engine::Toggle* win = nullptr;
    engine::Toggle* draw3 = nullptr;
    engine::GameObject* developerPanel = nullptr;
    engine::GameObject* FBshare = nullptr;
    engine::GameObject* Normalshare = nullptr;
    engine::GameObject* Wechatshare = nullptr;
    engine::GameObject* log = nullptr;
    engine::GameObject* wechatLog = nullptr;
    engine::GameObject* btnCDKey = nullptr;
    engine::GameObject* btnFansPage = nullptr;
    engine::GameObject* btnAbout = nullptr;

    // The developer inputs' rules: a decimal integer clamped to 1..6 (entry) or at least 1 (run limit);
    // anything else gives no value.
    static bool ParseEntryId(const std::string& text, int& out);
    static bool ParseRunLimite(const std::string& text, int& out);

    void OnClickCLose();
    void OnClickContact();
    void OnClickLogin();
    void OnClickRate();
    void OnClickLanguage();
    void OnClickSpecialThanks();
    void OnClickCDKey();
    void OnClickAbout();
    void OnClickFansPage();
    void OnClickFB();
    void OnClickWechat();
    void OnClickFBShare();
    void OnClickNormalShare();
    void OnClickWechatShare();
    void OnLoginWechat(const MsgData&);
    // The entry for a completed share: a verification code, then the share reward.
    void OnShareSuccess();
    void ReGetSahreReward();

    void OnLobbyChange(bool on);
    void OnIngameChange(bool on);
    void OnEffectChange(bool on);
    void OnEntryIdEnd(const std::string& text);
    void OnRunLimiteEnd(const std::string& text);

    void Start() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override;

private:
    void InitChannelRow();
    void OnVertificationCode(const NetResponse& response);
    void OnShareReward(const NetResponse& response);

    WaitingHold waiting_;
};
