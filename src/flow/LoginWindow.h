#pragma once
// The login screen (window Login = 41). Showing it resets the login state; once entered it shows the
// end-user agreement on the first start, logs the player in from the resource answer "login", re-sends a
// duel result the server has not acknowledged ("/pvp_<user id>.txt"), and then leads on to a friend
// challenge named by a deep link, the nation choice, Home (tutorial done) or the tutorial.
//
// Preferences: "firstinstall" (absent = 1; 0 once the agreement was accepted), "New_username",
// "start<user id>", "CompleteGuide", "totalPvp", "totalPvpCounted".
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class LoginWindow : public BaseWindow {
public:
    // True from start-up until Home first sees a logged-in player.
    static inline bool firstLogin = true;

    engine::GameObject* circle = nullptr;
    engine::GameObject* BtnFB = nullptr;
    engine::GameObject* BtnGuest = nullptr;
    engine::Vector2 logoTxtPos{37, 13};
    engine::Vector2 logoArrowPos{-3, 217};
    int retryTime = 0;
    int reconnectTime = 0;
    bool AutoLog = false;
    bool OfflineLog = false;
    bool logingWechat = false;
    bool haveCallback = false;
    std::vector<std::string> new_Usernamelist;

    void OnApplicationFocus(bool hasFocus) override;
    // The login screen's frames read the picture table ahead of Home's pages.
    void Update() override;

    // Buttons, also set on tip buttons.
    void OnClickGuest();
    void OnClickFB();
    void OnClickOffline();
    void OnClickCancel();
    void OnClickUpdate();
    void OnClickGiveupChallenge();
    void OnClickRetryChallenge();
    void OnRetry();
    void OnCancel();
    // The social-network service's start-up answer; starts the channel login.
    void OnInitComplete();

    // The steps of the flow.
    void DidGetVersion();
    void JudgeLogin();
    void OnLogin(const NetResponse& response);
    void RestorePvpLogic();
    void GetGetVertification();
    void OnGetVertificationCode(const NetResponse& response);
    void OnUploadRes(const NetResponse& response);
    void EnterLogic();
    void ChallengeLogic();
    void OnGetChallengeData(const NetResponse& response);
    void EnterChallenge();
    // The version step: the server notice, then the version answer.
    void GetAnnouncementInfo();
    void OnGetAnnouncement(const NetResponse& response);
    void OnGetVersion(const NetResponse& response);

protected:
    void RegisterWindowEvent() override;
    void OnDidEnter() override;
    void OnBack() override {}

private:
    void OnAccept(const MsgData& data);
    void OnContinueLogin(const MsgData& data);
    void OnPlatformLogin(bool ok);
    void OnLoginSuccess(const MsgData& data);
    void OnLoginFail(const MsgData& data);
    void OnGetAccessTokenSuccess(const MsgData& data);
    void OnGetAccessTokenFail(const MsgData& data);
    void OnRefreshAccessTokenFail(const MsgData& data);
    void OnGetUserInfoSuccess(const MsgData& data);
    void OnGetUserInfoFail(const MsgData& data);
    void LogIn();
    void GuestLogin();
    void UploadPvp();
    // Steps 3 to 5 of EnterLogic: nation choice, Home or the tutorial.
    void EnterNationHomeOrGuide(bool destroyLogin, bool animatedClose);
    void EnterHomeOrGuide(bool destroyLogin, bool animatedClose);
    void ShowNetworkError();
    // A tip button's action: `method` of this window, if the window still lives when the tip has closed.
    std::function<void()> Later(void (LoginWindow::*method)());
    engine::Routine SocialWatchdog();
    template <class F>
    NetCallback Answer(F handler);
};
