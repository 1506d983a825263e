/*
 * Takes the player from the login screen to the home windows, the guide or a challenge duel. Once
 * shown, it has the agreement accepted if needed, loads the player record, tries to settle a duel
 * result left unsent, and then picks the destination. The steps are chained: a message, a server
 * answer or a tip button calls the next method, so a branch that calls nothing further stops the
 * flow. HttpNetWork::isLogin, the pvpRecord in UserData and the race id of the deep link are the
 * shared state that decides which way it goes.
 */
#include "flow/LoginWindow.h"

#include <string>
#include <utility>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "duel/ChallengeRecords.h"
#include "duel/DuelResultCounter.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "flow/LoginAnswers.h"
#include "flow/ShellPlatform.h"
#include "flow/VersionData.h"
#include "flow/starter.h"
#include "gameplay/GameShare.h"
#include "home/FlagWindow.h"
#include "home/HomeWindow.h"
#include "home/LobbyWindow.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/Statistics.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::PlayerPrefs;

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}


// The token is passed to Settings as the default, so a value stored under settingKey takes its
// place.
void AdjustEvent(const char* settingKey, const char* token) {
    Statistics::Adjust_Event(engine::Settings::GetString(settingKey, token));
}

UIManager* UI() {
    return UIManager::Instance();
}

// The text the player sees when an answer was refused without a message of its own.
std::string RefusalText(const NetResponse& r) {
    return r.Error.empty() ? T("Connection error") : r.Error;
}

}  // namespace

template <class F>
NetCallback LoginWindow::Answer(F handler) {
    return NetCallback(this, [this, handler](NetResponse r) { (this->*handler)(r); });
}

// ---------------------------------------------------------------- life cycle

void LoginWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_AcceptLicense, &LoginWindow::OnAccept);
    Listen(MessageDefine::Msg_LoginContinue, &LoginWindow::OnContinueLogin);
    Listen(MessageDefine::Msg_PlatformLoginResult, &LoginWindow::OnPlatformLogin);
    Listen(MessageDefine::Msg_WechatLogInSuccess, &LoginWindow::OnLoginSuccess);
    Listen(MessageDefine::Msg_WechatLogInFail, &LoginWindow::OnLoginFail);
    Listen(MessageDefine::Msg_WechatGetTokenSuccess, &LoginWindow::OnGetAccessTokenSuccess);
    Listen(MessageDefine::Msg_WechatGetTokenFail, &LoginWindow::OnGetAccessTokenFail);
    // A refreshed token shares the handler of a newly fetched one, since both lead to the request
    // for the user info.
    Listen(MessageDefine::Msg_WechatRefreshTokenSuccess, &LoginWindow::OnGetAccessTokenSuccess);
    Listen(MessageDefine::Msg_WechatRefreshTokenFail, &LoginWindow::OnRefreshAccessTokenFail);
    Listen(MessageDefine::Msg_WechatGetUserSuccess, &LoginWindow::OnGetUserInfoSuccess);
    Listen(MessageDefine::Msg_WechatGetUserFail, &LoginWindow::OnGetUserInfoFail);

    // Preloads the window the player will probably need next; the test is the same one
    // EnterHomeOrGuide makes, so the two must be changed together.
    if (UIManager* ui = UI())
        ui->Preload(PlayerPrefs::GetInt("CompleteGuide", 0) == 1 ? UIWindowName::Home : UIWindowName::Guide);
    GameShare::player1Tex = nullptr;
    // Coming back to the login ends the previous session's heartbeat; OnLogin starts it again once
    // a player record has been read.
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopHeart);
    starter::ForgetLogin();
}

void LoginWindow::OnDidEnter() {
    UnsafeMsgCenter::Send(MessageDefine::PLAY_LobbyBGM, MicData("lobby_bgm", true));
    DidGetVersion();
}

// ---------------------------------------------------------------- tips

std::function<void()> LoginWindow::Later(void (LoginWindow::*method)()) {
    // Tips can outlive this window, so the callback keeps a handle and does nothing when the
    // window is gone. Use it for tip buttons instead of capturing this.
    return [self = engine::Handle<LoginWindow>(this), method] {
        if (LoginWindow* login = self.Get()) (login->*method)();
    };
}

void LoginWindow::ShowNetworkError() {
    TipsDoubleButtonWindow::Ask(T("Network error!can not connect to server!"), T("Exit"), T("Play offline"), Later(&LoginWindow::OnClickCancel), Later(&LoginWindow::OnClickOffline));
}

// ---------------------------------------------------------------- agreement and login

void LoginWindow::DidGetVersion() {
    // A missing key counts as 1, so a new installation sees the agreement first. The login then
    // resumes in OnAccept, which stores 0 so that later starts go directly to JudgeLogin.
    if (PlayerPrefs::GetInt("firstinstall", 1) == 1) {
        if (UIManager* ui = UI()) ui->Show(UIWindowName::License);
    } else {
        JudgeLogin();
    }
}

void LoginWindow::OnAccept(const MsgData&) {
    PlayerPrefs::SetInt("firstinstall", 0);
    JudgeLogin();
}

void LoginWindow::OnContinueLogin(const MsgData&) {
    JudgeLogin();
}

void LoginWindow::JudgeLogin() {
    canvasGroup->SetInteractable(true);
    OnLogin(NetResponse());
}

// The response is not read: the player record comes from the "login" text that LoadResJason
// supplies. JudgeLogin can therefore pass an empty response, and the callback of GuestLogin ends
// up on the same path.
void LoginWindow::OnLogin(const NetResponse&) {
    LoadResJason* loader = LoadResJason::_instance.Get();
    const std::string answer = loader ? loader->LoadResourceTextfile("login") : std::string();

    // Set before the messages below, so their listeners already see a logged-in state. It is taken
    // back if the record cannot be read.
    HttpNetWork::isLogin = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestInterstitialConfig);
    RewardCache::Instance()->dailyData = nullptr;

    // A name is drawn once and stored, so later logins keep it. With an empty list the key stays
    // unset.
    if (PlayerPrefs::HasKey("New_username")) {
        engine::Debug::Log("Login: New_username " + PlayerPrefs::GetString("New_username"));
    } else if (!new_Usernamelist.empty()) {
        int pick = engine::Random::Range(0, static_cast<int>(new_Usernamelist.size()));
        PlayerPrefs::SetString("New_username", new_Usernamelist[pick]);
    }

    UserData* user = UserData::GetInstance();
    if (!user->JsonToUserData(answer)) {
        // Without an answer there is nobody logged in: offer the offline play instead.
        HttpNetWork::isLogin = false;
        ShowNetworkError();
        return;
    }
    ShellPlatform::BindTimeManager();

    // The key contains the user id, so the first-start event is sent once per user on this device:
    // user "42" is remembered as "start42", and a second account still gets its own event.
    const std::string startKey = "start" + user->user_id;
    if (PlayerPrefs::GetInt(startKey, 0) == 0) {
        PlayerPrefs::SetInt(startKey, 1);
        AdjustEvent("adjust_token_first_start", "fstart");
    }
    UnsafeMsgCenter::Send(MessageDefine::Msg_StartHeart);
    UnsafeMsgCenter::Send(MessageDefine::Msg_UploadLanguage);
    // Store orders an earlier run could not deliver go out now, not only after the next purchase.
    const std::shared_ptr<OderRecordList> orders[] = {user->startList, user->finishList, user->failList};
    // The index doubles as the message's payload: 0 for started orders, 1 for finished, 2 for
    // failed. If failList alone has entries, one message with 2 goes out. The array holds its own
    // shared pointers, so the lists stay alive even if a listener replaces them in UserData.
    for (int kind = 0; kind < 3; ++kind)
        if (orders[kind] && !orders[kind]->list.empty()) UnsafeMsgCenter::Send(MessageDefine::Msg_UploadPay, kind);
    RestorePvpLogic();
}

// ---------------------------------------------------------------- unsent duel result

void LoginWindow::RestorePvpLogic() {
    // A field of 0 means that no result is waiting. Otherwise the stored code decides where to
    // resume: without one it is requested first, and with one the upload starts at once.
    const auto& record = UserData::GetInstance()->pvpRecord;
    if (!record || record->field == 0) {
        EnterLogic();
    } else if (record->vertificationCode.empty()) {
        GetGetVertification();
    } else {
        UploadPvp();
    }
}

void LoginWindow::GetGetVertification() {
    HttpNetWork::GetInstance()->GetVertificationCode(Answer(&LoginWindow::OnGetVertificationCode));
}

void LoginWindow::OnGetVertificationCode(const NetResponse& r) {
    VertificationCondom answer;
    // All four conditions must hold: no transport error, a readable answer, code "200" and a code
    // that is not empty. An answer with "200" but an empty code is treated as a refusal and leads
    // to the retry tip.
    bool granted = !r.IsError && engine::JsonUtility::TryFromJson(r.Data, answer) && answer.code == "200" &&
                   !answer.data.code.empty();
    if (!granted) {
        // A refused code is no code: the upload would only be refused in turn.
        TipsDoubleButtonWindow::Ask(r.IsError ? r.Error : RefusalText(r), T("Retry"), T("Cancel"), Later(&LoginWindow::GetGetVertification), Later(&LoginWindow::OnCancel));
        return;
    }
    UserData* user = UserData::GetInstance();
    HttpNetWork::vertificationCode = answer.data.code;
    if (user->pvpRecord) {
        // The code is written to the record before the upload. If the upload then fails or the
        // game is closed, the next login finds it in RestorePvpLogic and goes directly to
        // UploadPvp.
        user->pvpRecord->vertificationCode = answer.data.code;
        user->WritePvpRecord();
    }
    UploadPvp();
}

void LoginWindow::UploadPvp() {
    const auto& record = UserData::GetInstance()->pvpRecord;
    // Retry buttons also lead here, so the record is checked again; without one there is nothing
    // to send and the flow moves on.
    if (!record) {
        EnterLogic();
        return;
    }
    HttpNetWork::GetInstance()->UploadPvpResult(record->vertificationCode, std::to_string(record->field),
                                                record->win, std::to_string(record->round),
                                                Answer(&LoginWindow::OnUploadRes));
}

void LoginWindow::OnRetry() {
    UploadPvp();
}

// Leaves the record as it is. A result still pending when the player cancels is offered again at
// the next login.
void LoginWindow::OnCancel() {
    EnterLogic();
}

void LoginWindow::OnUploadRes(const NetResponse& r) {
    // A transport error says nothing about the result, so the record stays untouched and the
    // player may send it again.
    if (r.IsError) {
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(r), T("Retry"), T("Cancel"), Later(&LoginWindow::OnRetry), Later(&LoginWindow::OnCancel));
        return;
    }
    UserData* user = UserData::GetInstance();
    // The settled result leaves the record in the grant that settles it; no copy of the record re-sends it.
    auto clearPending = [user](Grant& grant) {
        if (!user->pvpRecord) return;
        // The grant gets the record's path before the field is zeroed and the record rewritten;
        // keep this order. A field of 0 is what makes RestorePvpLogic skip the upload from then
        // on.
        if (auto path = user->PvpRecordPath()) grant.SettlesContentOf(*path);
        user->pvpRecord->field = 0;
        user->WritePvpRecord();
    };
    PvpRewardCondom reward;
    if (!AcceptedAnswer::Read(r, reward, "LoginWindow: duel result",
                              {{"data.current_coin", AnswerField::Balance},
                               {"data.current_cash", AnswerField::Balance}})) {
        // Only the server's verdict (a refusal code, or success "false" beside a code) settles the result;
        // an answer that cannot be read keeps it pending for the next login. No balance is touched.
        engine::JsonValue answer;
        if (engine::TryParseJson(r.Data, answer) && answer.is_object()) {
            const auto code = engine::JsonMemberText(answer, "code");
            const auto success = engine::JsonMemberText(answer, "success");
            // Code "500" settles the result, and so does code "200" with success "false". Code
            // "200" without a success value, for instance when a balance is missing, does not, and
            // neither does an answer without a code.
            if (code && (*code != "200" || (success && *success == "false"))) {
                Grant grant("duel result refused");
                clearPending(grant);
            }
        }
        TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(r), T("Continue"), Later(&LoginWindow::OnCancel));
        return;
    }
    {
        // Clearing the record and crediting the balances belong to the same grant. The surrounding
        // block ends the grant before EnterLogic starts opening windows.
        Grant grant("duel result re-sent");
        clearPending(grant);
        DataCache* cache = DataCache::Instance();
        cache->popup = reward.data.popup;
        cache->special_time = reward.data.special_time;
        // Notes the local moment at which special_time arrived, so that elapsed time can be
        // counted from it.
        TimeManager::ServerSetPopSpecialAgainMoment = engine::Time::realtimeSinceStartup();
        DuelResultCounter::Count();
        // The balances are set to the server's totals, not added to, so applying the same answer
        // twice would not pay twice.
        user->SetCoin(reward.data.current_coin, true);
        user->SetCash(reward.data.current_cash, true);
    }
    EnterLogic();
}

// ---------------------------------------------------------------- where the player goes

void LoginWindow::EnterLogic() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestDailyInfo);
    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestBonusInfo);
    const std::string raceId = ShellPlatform::GetDeeplinkRaceId();
    // A player who opens a link carrying their own user id is not sent into the duel and continues
    // to the normal destination.
    if (!GameUtil::IsNullOrEmpty(raceId) &&
        ShellPlatform::GetDeeplinkUserId() != UserData::GetInstance()->user_id) {
        ChallengeLogic();
        return;
    }
    EnterNationHomeOrGuide(true, true);
}

void LoginWindow::EnterNationHomeOrGuide(bool destroyLogin, bool animatedClose) {
    // A logged-in player without a nation has to choose one first. The close button is hidden so
    // the choice is not skipped, and this window stays open underneath. Offline play is exempt
    // because isLogin is false.
    if (HttpNetWork::isLogin && UserData::GetInstance()->GetNation().empty()) {
        if (UIManager* ui = UI())
            ui->Show(UIWindowName::Flag, true, [](BaseWindow* w) {
                if (auto* flag = dynamic_cast<FlagWindow*>(w)) flag->HideClose = true;
            });
        return;
    }
    EnterHomeOrGuide(destroyLogin, animatedClose);
}

// Each flag serves one route: destroyLogin matters when the guide is complete and the home windows
// open, animatedClose when the guide still has to be played. Without a UIManager the home route
// does nothing.
void LoginWindow::EnterHomeOrGuide(bool destroyLogin, bool animatedClose) {
    UIManager* ui = UI();
    if (PlayerPrefs::GetInt("CompleteGuide", 0) == 1) {
        if (!ui) return;
        ui->Close(UIWindowName::Login, true, destroyLogin);
        ui->Show(UIWindowName::Bg);
        ui->Show(UIWindowName::Top);
        ui->Show(UIWindowName::Home, true, [](BaseWindow* w) {
            if (auto* home = dynamic_cast<HomeWindow*>(w)) home->page = HomePageEnum::Match;
        });
        return;
    }
    ManagerScene::EnterGameMode(ManagerScene::GuideTemplate, animatedClose);
}

void LoginWindow::ChallengeLogic() {
    // The id is read from the deep link again on every attempt, so it must not be reset while a
    // retry is still possible.
    OneVsOneGameConfig::challenge_id = ShellPlatform::GetDeeplinkRaceId();
    HttpNetWork::GetInstance()->RequestChallengeResult(OneVsOneGameConfig::challenge_id,
                                                       Answer(&LoginWindow::OnGetChallengeData));
}

void LoginWindow::OnClickRetryChallenge() {
    ChallengeLogic();
}

void LoginWindow::OnGetChallengeData(const NetResponse& r) {
    if (r.IsError) {
        // The deep link keeps its id here because Retry needs it; the other outcomes below reset
        // it. Cancel is the first button in this tip, unlike the duel-result tips, so the
        // callbacks are in the opposite order too.
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(r), T("Cancel"), T("Retry"), Later(&LoginWindow::OnClickGiveupChallenge), Later(&LoginWindow::OnClickRetryChallenge));
        return;
    }
    engine::JsonValue doc;
    // The code is read from the raw document before the record is mapped. Unreadable JSON, a
    // missing code and any code other than "200" all end in giving up the challenge.
    auto code = engine::TryParseJson(r.Data, doc) ? engine::JsonMemberText(doc, "code") : std::nullopt;
    ChallengeDataWapper answer;
    if (!code || *code != "200" || !engine::JsonMapper::TryToObject(r.Data, answer)) {
        ShellPlatform::ResetDeeplinkRaceId();
        OnClickGiveupChallenge();
        return;
    }
    ShellPlatform::ResetDeeplinkRaceId();
    // A record that cannot be replayed is refused like a challenge the server does not know.
    if (!OneVsOneGameConfig::CheckChallengeData(answer.data)) {
        OnClickGiveupChallenge();
        return;
    }
    // Must be stored before EnterChallenge, which takes the entry for the duel from it.
    OneVsOneGameConfig::oppRecordData = answer.data;
    EnterChallenge();
}

void LoginWindow::EnterChallenge() {
    Statistics::GA_DesignEvent("data_pvp_challenge");
    ShellPlatform::ResetDeeplinkRaceId();
    GameShare::CurMode = 5;
    // The duel uses the entry of the opponent's record, and PlayerInfoFromUserData reports the
    // same entry id to the server.
    OneVsOneGameConfig::curEntry = OneVsOneGameConfig::oppRecordData.enrty;
    ManagerScene::EnterGameMode(ManagerScene::DataPvpTemplate, false);
}

void LoginWindow::OnClickGiveupChallenge() {
    // Forgetting the id keeps a later pass through EnterLogic from leading back into the challenge
    // that was given up.
    ShellPlatform::ResetDeeplinkRaceId();
    EnterNationHomeOrGuide(false, false);
}

void LoginWindow::OnClickOffline() {
    // Clearing the flag marks the session as offline. The flow then skips the nation check, the
    // pending duel result and the challenge link, and goes directly to home or the guide.
    HttpNetWork::isLogin = false;
    ShellPlatform::BindTimeManager();
    EnterHomeOrGuide(false, false);
}

void LoginWindow::OnClickCancel() {
    ShellPlatform::Quit();
}

// ---------------------------------------------------------------- buttons and channel logins

void LoginWindow::OnClickGuest() {
    if (circle) circle->SetActive(true);
    if (BtnFB) BtnFB->SetActive(false);
    if (BtnGuest) BtnGuest->SetActive(false);
    GuestLogin();
}

void LoginWindow::OnClickFB() {
    if (circle) circle->SetActive(true);
    if (BtnFB) BtnFB->SetActive(false);
    if (BtnGuest) BtnGuest->SetActive(false);
}

void LoginWindow::GuestLogin() {
    HttpNetWork::GetInstance()->Login(Answer(&LoginWindow::OnLogin));
}

void LoginWindow::LogIn() {
    ShellPlatform::ChannelLogin();
}

void LoginWindow::OnInitComplete() {
    engine::Debug::Log("Login: social service ready");
    LogIn();
}

// A successful channel login continues as a guest login. After a failure LogIn is tried again half
// a second later, for as long as ShellPlatform allows it; after that the player is offered offline
// play.
void LoginWindow::OnPlatformLogin(bool ok) {
    if (ok) {
        OnClickGuest();
    } else if (ShellPlatform::CanRetryChannelLogin()) {
        Invoke("LogIn", 0.5f, [this] { LogIn(); });
    } else {
        ShowNetworkError();
    }
}

void LoginWindow::OnLoginSuccess(const MsgData&) {
    haveCallback = true;
    ShellPlatform::WechatGetAccessToken();
}

// A failed Wechat login does not block the player: it falls through to GuestLogin, the same step
// that ends a successful one.
void LoginWindow::OnLoginFail(const MsgData&) {
    haveCallback = true;
    GuestLogin();
}

void LoginWindow::OnGetAccessTokenSuccess(const MsgData&) {
    haveCallback = true;
    ShellPlatform::WechatGetUserInfo();
}

void LoginWindow::OnGetAccessTokenFail(const MsgData&) {
    // Set before the login is launched, so that OnApplicationFocus can tell a return from Wechat
    // from any other regained focus.
    logingWechat = true;
    ShellPlatform::WechatLogin();
}

void LoginWindow::OnRefreshAccessTokenFail(const MsgData&) {
    logingWechat = true;
    ShellPlatform::WechatLogin();
}

void LoginWindow::OnGetUserInfoSuccess(const MsgData&) {
    haveCallback = true;
    GuestLogin();
}

// Refreshes the token instead of giving up. If that succeeds, OnGetAccessTokenSuccess asks for the
// user info again; if it fails, the Wechat login is started anew.
void LoginWindow::OnGetUserInfoFail(const MsgData&) {
    ShellPlatform::WechatRefreshAccessToken();
}

void LoginWindow::Update() {
    engine::Resources::ReadAhead();
}

void LoginWindow::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus || !logingWechat) return;
    // Cleared at once, so one launch of Wechat starts one watchdog even if the focus changes
    // several times.
    logingWechat = false;
    StartCoroutine(SocialWatchdog());
}

// Covers a player who comes back without Wechat reporting anything. If no callback has been noted
// two seconds after the return, the login is reported as failed. haveCallback is set first, so
// another watchdog still waiting does not report it again.
engine::Routine LoginWindow::SocialWatchdog() {
    co_await engine::WaitForSeconds(2.0f);
    if (!haveCallback) {
        haveCallback = true;
        ShellPlatform::WechatLoginFail("no callback");
    }
}

// ---------------------------------------------------------------- version step

void LoginWindow::GetAnnouncementInfo() {
    HttpNetWork::GetInstance()->GetAnnouncementInfo(Answer(&LoginWindow::OnGetAnnouncement));
}

void LoginWindow::OnGetAnnouncement(const NetResponse& r) {
    if (r.IsError) {
        ShowNetworkError();
        return;
    }
    AnnouncementCondom answer;
    engine::JsonUtility::TryFromJson(r.Data, answer);
    // The cache receives an object even when the answer could not be parsed, so the pointer is not
    // null after this step.
    RewardCache::Instance()->announcementData = std::make_shared<AnnouncementData>(answer.data);
    engine::JsonValue doc;
    bool stopServer = false;
    bool showAnnouncement = false;
    // Each level is checked before it is read. If "data" is missing or is not an object, both
    // switches stay false and the login goes on as if no notice existed.
    if (engine::TryParseJson(r.Data, doc) && doc.is_object() && doc.contains("data") &&
        doc["data"].is_object()) {
        const auto& data = doc["data"];
        stopServer = data.value("stop_server", false);
        showAnnouncement = data.value("show_announcement", false);
    }
    // A stopped server ends the flow here, and the notice opens only if its own switch is set as
    // well. Otherwise the version is requested, or skipped when the network is unreachable.
    if (!stopServer) {
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
            DidGetVersion();
        else
            HttpNetWork::GetInstance()->GetVersion(Answer(&LoginWindow::OnGetVersion));
    } else if (showAnnouncement) {
        if (UIManager* ui = UI()) ui->Show(UIWindowName::Announcement);
    }
}

void LoginWindow::OnGetVersion(const NetResponse& r) {
    if (r.IsError) {
        ShowNetworkError();
        return;
    }
    VersionCondom answer;
    engine::JsonUtility::TryFromJson(r.Data, answer);
    DataCache::Instance()->apkUrl = answer.data.apk_url;
    UnsafeMsgCenter::Send(MessageDefine::Msg_CheckMultiLan, answer.data);
    DidGetVersion();
}

void LoginWindow::OnClickUpdate() {
    ShellPlatform::Comment();
    // The button calls this method again, so the update prompt returns each time it is answered.
    TipsSingleButtonWindow::Tell(T("There is a new version of the game, please update it now"), T("Yes"), Later(&LoginWindow::OnClickUpdate));
}

// ---------------------------------------------------------------- template

namespace {

void BuildLogin(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LoginWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.1f, 0.25f, 0.2f, 1));
    WindowFactory::AddText("logoTxt", t, {900, 200}, 90)->SetText("Archery");
    w->circle = WindowFactory::AddImage("circle", t, {120, 120})->gameObject();
    // Hidden until a login button is pressed; the click handlers then show it in place of both
    // buttons.
    w->circle->SetActive(false);
    engine::Button* fb = WindowFactory::AddButton("BtnFB", t, {500, 140}, w, [w] { w->OnClickFB(); });
    fb->rectTransform()->SetAnchoredPosition({0, -500});
    WindowFactory::SetPicture(fb, "ui/social");
    w->BtnFB = fb->gameObject();
    engine::Button* guest =
        WindowFactory::AddButton("BtnGuest", t, {500, 140}, w, [w] { w->OnClickGuest(); });
    guest->rectTransform()->SetAnchoredPosition({0, -680});
    WindowFactory::SetPicture(guest, "ui/guest");
    w->BtnGuest = guest->gameObject();
    // The pool OnLogin draws from when no name has been stored yet.
    w->new_Usernamelist = {"Swift Arrow", "Bullseye", "Longbow",     "Fletcher",
                           "Quiver",      "Hawkeye",  "Steady Hand", "Wind Reader"};
}

}  // namespace

REGISTER_WINDOW(Login, BuildLogin);

// The first login lasts until Home sees a logged-in player.
REGISTER_HOOK(FirstLoginEndsAtHome, HomeWindow::SawLoggedInPlayer, [] { LoginWindow::firstLogin = false; });
