/*
 * Boots the game and afterwards owns the login state for the whole run. Awake applies settings,
 * creates the services, loads saved data and subscribes to messages; Start then fits the screen
 * and shows the first window. From there the work is driven by messages and by a timed poll in
 * Update. A lost connection and a requested relogin share one path: drop the login state, close
 * the windows, forget connection data and lead back to the login window. The localisation table is
 * either loaded from the local file or downloaded, depending on the stored version.
 */
#include "flow/starter.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/ProjectConfig.h"
#include "data/UserData.h"
#include "duel/DuelCache.h"
#include "duel/DuelRecords.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Clock.h"
#include "engine/File.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "flow/HttpNetWorkUserData.h"
#include "flow/LoginWindow.h"
#include "flow/ShellPlatform.h"
#include "flow/VersionData.h"
#include "gameplay/GameShare.h"
#include "home/LobbyWindow.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/KeyListener.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/ProjectConst.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::PlayerPrefs;

namespace {


std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

// ---------------------------------------------------------------- boot

void starter::ApplyDeviceSettings() {
    // An empty setting keeps the platform the engine reports; an unknown name is logged and also
    // changes nothing.
    const std::string platform = Lower(engine::Settings::GetString("device_platform", ""));
    if (platform == "android")
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    else if (platform == "ios")
        engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    else if (platform == "linux")
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    else if (!platform.empty())
        engine::Debug::LogWarning("starter: unknown device_platform \"" + platform + "\"");
    const int w = engine::Settings::GetInt("screen_width", 0);
    const int h = engine::Settings::GetInt("screen_height", 0);
    // Both sides must be given, so a width without a height leaves the screen size alone.
    if (w > 0 && h > 0) engine::Screen::SetSize(w, h);
}

void starter::Awake() {
    // Comes first because later steps depend on it: Start chooses the advertising id by platform,
    // and the screen fit runs only on Android.
    ApplyDeviceSettings();
    // The engine has no XR mode to turn off; certificates and host names are always verified by its web
    // requests, and its object mapper already takes numbers and flags into text fields.
    UIManager::BuildUIRoot();
    // Created only when no live instance exists, so a second run of Awake adds no duplicate
    // loader.
    if (!LoadResJason::_instance.Get())
        engine::GameObject::Create("LoadResJason")->AddComponent<LoadResJason>();
    ShellPlatform::CreateBridge();
    SoundManager::GetInstance();
    KeyListener::GetInstance();

    GameData::GetInstance()->GetData();
    UserData::GetInstance()->LoadData();
    engine::Random::InitState(engine::DateTime::Now().Millisecond());
    ManagerScene::SetCurScene(transform());
    engine::Input::SetMultiTouchEnabled(false);
    ChooseLanguage();

    // Subscribed in Awake so that the handlers are in place before Start shows the first window.
    Listen(MessageDefine::Msg_StartHeart, &starter::StartHeartBeat);
    Listen(MessageDefine::Msg_StopHeart, &starter::StopHeartBeat);
    Listen(MessageDefine::Msg_GetEnryInfo, &starter::RequestEntryInfo);
    Listen(MessageDefine::Msg_UploadeLose, &starter::RequestLoseVertification);
    Listen(MessageDefine::Msg_UploadLanguage, &starter::UploadLanguage);
    Listen(MessageDefine::Msg_UploadLevel, &starter::UploadLevelRequest);
    Listen(MessageDefine::Msg_BreakConnect, &starter::OnBreakConnect);
    Listen(MessageDefine::Msg_ReLogin, &starter::OnClickRelogin);
    Listen(MessageDefine::Msg_CheckMultiLan, &starter::MultilanguageConfig);

    Statistics::StartAdjust();
}

void starter::Start() {
    const AppChannel channel = GameData::GetInstance()->GetChannel();
    const auto platform = engine::Application::platform();
    // The TOLVA channel asks for no advertising id, and below it gets the Health window ahead of
    // Login.
    if (channel != AppChannel::TOLVA) {
        if (platform == engine::RuntimePlatform::Android)
            ToGetAdjustAdid();
        else if (platform == engine::RuntimePlatform::IPhonePlayer)
            ToGetIdfa();
    }
    SetDesignContentScale();
    if (!ManagerScene::CurSceneController())
        ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, true);
    Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_app_start", "appst1"));
    GetSkus();
    if (UIManager* ui = UIManager::Instance())
        ui->Show(channel == AppChannel::TOLVA ? UIWindowName::Health : UIWindowName::Login);
}

// ---------------------------------------------------------------- language

std::string starter::DefaultLanguageName(engine::SystemLanguage language) {
    // The result has to match a language name in the localisation table. The Chinese variants are
    // mapped by hand; the other languages use the engine's own name.
    switch (language) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
            return "chinese";
        case engine::SystemLanguage::ChineseTraditional:
            return "chinese (traditional)";
        default:
            return engine::SystemLanguageName(language);
    }
}

std::string starter::ChooseLanguage() {
    // A saved choice wins over the system language. A usable system language is not saved, so a
    // player who never chose keeps following the device. The English fallback is saved, and later
    // starts then use it directly.
    const std::string wanted =
        PlayerPrefs::GetString("language", DefaultLanguageName(engine::Application::systemLanguage()));
    if (engine::LocalizationManager::HasLanguage(wanted, true)) {
        engine::LocalizationManager::SetCurrentLanguage(wanted);
        return wanted;
    }
    engine::LocalizationManager::SetCurrentLanguage("english");
    PlayerPrefs::SetString("language", "english");
    return "english";
}

// ---------------------------------------------------------------- screen fit

std::optional<std::pair<int, int>> starter::DesignResolution(int w, int h) {
    // Also keeps the divisions by w and h below from dividing by zero.
    if (w <= 0 || h <= 0) return std::nullopt;
    const int64_t dw = ProjectConst::DesignWidth;
    const int64_t dh = ProjectConst::DesignHeight;
    // Aspects compared as cross products, so 1440 x 2560 counts as exactly the design's 9:16.
    int64_t width = dw;
    int64_t height = dh;
    // With the 9:16 design, 1440 x 3200 gives 1440 * 16 = 23040 against 3200 * 9 = 28800: the
    // screen is the narrower one, so the width stays at the design's and the height grows to 20/9
    // of it. A wider screen keeps the design height and widens instead. The 64-bit type keeps the
    // products from overflowing.
    const int64_t screen = static_cast<int64_t>(w) * dh;
    const int64_t design = static_cast<int64_t>(h) * dw;
    if (screen > design)
        width = static_cast<int64_t>(w) * dh / h;
    else if (screen < design)
        height = dw * h / w;
    // The fit only ever reduces: a screen whose width is not above the computed one keeps its own
    // resolution.
    if (!(width < w) || width <= 0 || height <= 0) return std::nullopt;
    return std::make_pair(static_cast<int>(width ^ 1), static_cast<int>(height));
}

void starter::SetDesignContentScale() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    const engine::Resolution screen = engine::Screen::currentResolution();
    if (auto fit = DesignResolution(screen.width, screen.height)) {
        engine::Debug::Log("starter: render resolution " + std::to_string(fit->first) + " x " +
                           std::to_string(fit->second));
        engine::Screen::SetResolution(fit->first, fit->second, true);
    }
}

// Coming back from the background applies the fit again, from the resolution reported at that
// moment.
void starter::OnApplicationPause(bool paused) {
    if (!paused) SetDesignContentScale();
}

void starter::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) ShellPlatform::CloseSignalNotification();
}

// ---------------------------------------------------------------- store prices and advertising ids

void starter::GetSkus() {
    if (GameData::GetInstance()->GetChannel() == AppChannel::TOLVA) return;
    // Asks again after a second for as long as GetSkuPrices reports false; the chain ends with the
    // first success.
    if (!GameData::GetInstance()->GetSkuPrices()) Invoke("GetSkus", 1.0f, [this] { GetSkus(); });
}

// No attribution service nor advertising-id source is connected: the ids stay "null" and are asked for
// again each second.
void starter::ToGetAdjustAdid() {
    const std::string id;
    UserData* user = UserData::GetInstance();
    if (id.empty()) {
        user->Adid = "null";
        Invoke("ToGetAdjustAdid", 1.0f, [this] { ToGetAdjustAdid(); });
    } else {
        user->Adid = id;
    }
}

void starter::ToGetIdfa() {
    const std::string id;
    UserData* user = UserData::GetInstance();
    if (id.empty()) {
        user->Idfa = "null";
        Invoke("ToGetIdfa", 1.0f, [this] { ToGetIdfa(); });
    } else {
        user->Idfa = id;
    }
}

void starter::GetGoogleADID(const std::string& id) {
    // A missing id is stored as the text "null", as for Adid and Idfa, so the field is not left
    // empty.
    UserData::GetInstance()->GpsAdid = id.empty() ? "null" : id;
}

// ---------------------------------------------------------------- poll and heartbeat

void starter::Update() {
    // Unscaled time keeps the poll running while the game's time scale is zero. The counter
    // restarts from zero instead of keeping the remainder, so one very long frame causes a single
    // poll and not a burst.
    count += engine::Time::unscaledDeltaTime();
    if (count < limite) return;
    count = 0.0f;
    Poll();
}

void starter::Poll() {
    // The flag is raised by DelayedSignalRequest. Each poll repeats the request until an id has
    // arrived, and the next poll after that lowers the flag.
    if (startSignal) {
        if (GameUtil::IsNullOrEmpty(UserData::GetInstance()->signalId))
            ShellPlatform::GetSignalId();
        else
            startSignal = false;
    }
    const auto& random = RewardCache::Instance()->randomData;
    // Asks while there is no data yet or the data has not been marked as popped; the null test
    // must come first.
    if (!random || !random->has_poped) UnsafeMsgCenter::Send(MessageDefine::Msg_RequestRandomInfo);
}

void starter::StartHeartBeat(const MsgData&) {
    startHeart = true;
    StartCoroutine(DelayedSignalRequest());
}

// Makes the first request 30 seconds after the heartbeat starts; Poll takes over the repeats
// through startSignal.
engine::Routine starter::DelayedSignalRequest() {
    co_await engine::WaitForSeconds(30.0f);
    startSignal = true;
    if (GameUtil::IsNullOrEmpty(UserData::GetInstance()->signalId)) ShellPlatform::GetSignalId();
}

void starter::StopHeartBeat(const MsgData&) {
    startHeart = false;
    errTime = 0;
}

void starter::RequestLoseVertification(const MsgData&) {}
void starter::UploadLanguage(const MsgData&) {}

// ---------------------------------------------------------------- arena list

void starter::RequestEntryInfo(const MsgData&) {
    if (!HttpNetWork::isLogin || isRequesting) return;
    // No server is asked on this path: after a second the handler runs with an empty response,
    // which it ignores, and reads the arena list from the resource "match".
    Invoke("OnEntryInfo", 1.0f, [this] { OnEntryInfo(NetResponse()); });
}

void starter::RequestEntry() {
    // While this is set RequestEntryInfo refuses to start; OnEntryInfo clears it.
    isRequesting = true;
    HttpNetWork::GetInstance()->EntryInfo(NetCallback(this, [this](NetResponse r) { OnEntryInfo(r); }));
}

void starter::OnEntryInfo(const NetResponse&) {
    TimeManager::GetEntryMoment = engine::Time::time();
    // Cleared before anything can fail, so an unreadable list does not block the next request.
    isRequesting = false;
    LoadResJason* loader = LoadResJason::_instance.Get();
    // Parsed into a fresh object that replaces the cached list only on success; after a failure
    // DuelCache still holds the earlier one.
    auto entries = std::make_shared<EntryCondom>();
    std::string error;
    if (!loader ||
        !engine::JsonUtility::TryFromJson(loader->LoadResourceTextfile("match"), *entries, &error)) {
        // An arena list that cannot be read is a failed request, not an empty success.
        engine::Debug::LogError("starter: the arena list cannot be read " + error);
        UnsafeMsgCenter::Send(MessageDefine::Msg_GetEnryInfoFail);
        return;
    }
    DuelCache::Instance()->entryData = entries;
    UnsafeMsgCenter::Send(MessageDefine::Msg_GetEnryInfoSuccess);
}

// ---------------------------------------------------------------- level upload

void starter::UploadLevelRequest(const MsgData&) {
    if (!HttpNetWork::isLogin) return;
    // The progress counts as synchronised only once the server has taken it.
    HttpNetWork::GetInstance()->UploadLevelInfo(
        "0", GameData::GetInstance()->ConvertLevelsToString(), NetCallback(this, [](NetResponse r) {
            const bool taken = AcceptedAnswer::Check(r, "starter: level upload");
            if (taken)
                GameData::GetInstance()->LevelSync = true;
            else
                engine::Debug::LogWarning("starter: the level progress was not uploaded");
            // Sent for both outcomes with the result as its payload, so a listener must look at
            // the value and not take the message as success.
            UnsafeMsgCenter::Send(MessageDefine::Msg_UploadLevelComplete, taken);
        }));
}

// ---------------------------------------------------------------- connection lost and relogin

void starter::ForgetLogin() {
    // Goes first, since RequestEntryInfo and UploadLevelRequest test it and so start nothing new
    // while the rest is torn down.
    HttpNetWork::isLogin = false;
    LobbyWindow::canTouch = true;
    DataCache::Instance()->ClearPerLoginData();
    HttpNetWork::GetInstance()->StopAllRequest();
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopServer);
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopHeartBeat);
    OneVsOneGameConfig::battleData = nullptr;
}

// Kept apart from ForgetLogin because both callers run it only after the windows have been closed.
void starter::ForgetConnection() {
    DataCache::Instance()->ClearLostConnectionData();
    TimeManager::GetEntryMoment = 0;
}

void starter::DropLoginState() {
    errTime = 0;
    startHeart = false;
    ForgetLogin();
}

// The state is dropped even when there is no UI manager; only the question to the player needs
// one.
void starter::OnBreakConnect(const MsgData&) {
    DropLoginState();
    UIManager* ui = UIManager::Instance();
    if (ui) ui->CloseAllWindow(false, true);
    ForgetConnection();
    if (!ui) return;
    ui->Show(UIWindowName::Bg);
    // The tip can stay open for any length of time, so its buttons hold a handle and not a bare
    // pointer; Get yields null once this component is gone.
    engine::Handle<starter> self(this);
    TipsDoubleButtonWindow::Ask(T("Lose connection,please login!"), T("Connect"), T("Cancel"), [self] {
        if (starter* s = self.Get()) s->OnConnect();
    }, [self] {
        if (starter* s = self.Get()) s->OnCancel();
    });
}

// The running game is told to close before the windows are, and this happens even without a UI
// manager.
void starter::ShowLoginAfterLoss(bool autoLog, bool offlineLog) {
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_SINGLE);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Login, true, [autoLog, offlineLog](BaseWindow* w) {
        auto* login = dynamic_cast<LoginWindow*>(w);
        if (!login) return;
        // Automatic login clears OfflineLog, while the offline choice sets only its own flag and
        // leaves AutoLog as the window has it.
        if (autoLog) {
            login->AutoLog = true;
            login->OfflineLog = false;
        }
        if (offlineLog) login->OfflineLog = true;
    });
}

void starter::OnConnect() {
    ShowLoginAfterLoss(true, false);
}

void starter::OnCancel() {
    ShowLoginAfterLoss(false, true);
}

// Differs from OnBreakConnect in not asking: the player goes straight to the login window with
// AutoLog set. Menu sends this message when a deep link names another player's race. The cached
// data is cleared before the window is shown, so the new login does not start on old values.
void starter::OnClickRelogin(const MsgData&) {
    DropLoginState();
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_SINGLE);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->CloseAllWindow(false, true);
    ForgetConnection();
    if (ui)
        ui->Show(UIWindowName::Login, true, [](BaseWindow* w) {
            if (auto* login = dynamic_cast<LoginWindow*>(w)) {
                login->AutoLog = true;
                login->OfflineLog = false;
            }
        });
}

// ---------------------------------------------------------------- localisation table

std::string starter::LocalizationFilePath() {
    return engine::Application::persistentDataPath() + "/local.csv";
}

void starter::MultilanguageConfig(const VersionData& version) {
    CheckMultiLanguageConfig(version.multilingual_version, version.multilingual_url);
}

void starter::CheckMultiLanguageConfig(int version, const std::string& url) {
    // Versions are compared for equality, not order: with 3 stored, an answer of 3 loads the local
    // file, while 4 and also 2 start a download. The HasKey test keeps a missing entry from
    // passing as a stored version 0.
    if (PlayerPrefs::HasKey("multi_version") && PlayerPrefs::GetInt("multi_version") == version) {
        LoadLocalization();
        return;
    }
    StartCoroutine(DownloadLocalization(version, url));
}

// The url is taken by value because the coroutine outlives the caller's string across the await; a
// reference could dangle.
engine::Routine starter::DownloadLocalization(int version, std::string url) {
    auto request = engine::WebRequest::Get(url);
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    if (request->isNetworkError() || request->isHttpError()) {
        // An HTTP failure may carry no error text, in which case the status code is logged
        // instead.
        engine::Debug::LogError("starter: the localisation table download failed: " +
                                (request->error().empty()
                                     ? "status " + std::to_string(request->responseCode())
                                     : request->error()));
        co_return;
    }
    const std::string& bytes = request->downloadHandler().text();
    const std::string text =
        engine::LocalizationManager::DecodeText(bytes, engine::LocalizationManager::Encoding::UTF32LE);
    // Imported before anything is stored: a table that does not import leaves the old file, the old
    // version and the table in use as they were.
    const std::string error = engine::LocalizationManager::ImportCSV(text, ',', true);
    if (!error.empty()) {
        engine::Debug::LogError("starter: the downloaded localisation table is refused: " + error);
        co_return;
    }
    // Stores the bytes as received, not the decoded text, because LoadLocalization decodes the
    // file from UTF-32LE itself.
    if (!engine::File::WriteAllBytes(LocalizationFilePath(),
                                     std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
        engine::Debug::LogError("starter: the localisation table could not be saved");
        co_return;
    }
    // Written last: if any step above fails, the old number stays and the next check with the new
    // version downloads again.
    PlayerPrefs::SetInt("multi_version", version);
}

// Returns true only when the file exists and its import reports no error; an empty error string
// means success.
bool starter::LoadLocalization() {
    const std::string path = LocalizationFilePath();
    if (!engine::File::Exists(path)) {
        engine::Debug::LogWarning("Localization file does not exist " + path);
        return false;
    }
    const std::string text =
        engine::LocalizationManager::ReadCSVFile(path, engine::LocalizationManager::Encoding::UTF32LE);
    const std::string error = engine::LocalizationManager::ImportCSV(text, ',', true);
    if (!error.empty()) {
        engine::Debug::LogError(error);
        return false;
    }
    return true;
}
