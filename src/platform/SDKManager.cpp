/*
 * Connects named platform callbacks with the game's data, and game requests with the trace and
 * analytics. CallByName finds a member function by its name; the callbacks then fill UserData and
 * PurchaseDataCache and send messages through UnsafeMsgCenter. A purchase starts in Buy, is
 * guarded by the static flag purchasing, and ends in a success or failure callback or when Update
 * or OnApplicationPause gives it up. Payment analytics enter through CountPayEvent or
 * CountPaySpecial, which share CountPayment and its running total in the preferences. The bridge's
 * own state is static, and ResetForTests puts it back.
 */
#include "platform/SDKManager.h"

#include "platform/AdsService.h"

#include <any>
#include <cmath>
#include <map>
#include <memory>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "net/HttpNetWork.h"
#include "net/NetCache.h"
#include "platform/LoginPlatform.h"
#include "platform/Statistics.h"
#include "platform/VideoRewardHandler.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::PlayerPrefs;

namespace {

using Callback = void (SDKManager::*)(const std::string&);

// The table is built on the first call and kept. The key must match the platform's method name
// exactly, including case, and a new callback has to be added here before CallByName can reach it.
const std::map<std::string, Callback>& Callbacks() {
    static const std::map<std::string, Callback> table = {
        {"OnPaySuccessSign", &SDKManager::OnPaySuccessSign},
        {"OnPaySuccessOrder", &SDKManager::OnPaySuccessOrder},
        {"OnPaySuccessJson", &SDKManager::OnPaySuccessJson},
        {"OnPaySuccess", &SDKManager::OnPaySuccess},
        {"OnPayFailed", &SDKManager::OnPayFailed},
        {"OnGetSignalId", &SDKManager::OnGetSignalId},
        {"OnGetSignalToken", &SDKManager::OnGetSignalToken},
        {"OnNetWorkShow", &SDKManager::OnNetWorkShow},
        {"OnVideoShow", &SDKManager::OnVideoShow},
        {"OnVideoHide", &SDKManager::OnVideoHide},
        {"OnVideoFailToShow", &SDKManager::OnVideoFailToShow},
        {"OnVideoAvailable", &SDKManager::OnVideoAvailable},
        {"OnFailedToFetch", &SDKManager::OnFailedToFetch},
        {"OnComplete", &SDKManager::OnComplete},
        {"OnIncomplete", &SDKManager::OnIncomplete},
        {"OnGetOppoToken", &SDKManager::OnGetOppoToken},
        {"OnGetOppoId", &SDKManager::OnGetOppoId},
        {"OppoLoginResult", &SDKManager::OppoLoginResult},
        {"OnGetTolvaToken", &SDKManager::OnGetTolvaToken},
        {"OnGetTolvaId", &SDKManager::OnGetTolvaId},
        {"OnGetTolvaName", &SDKManager::OnGetTolvaName},
        {"TolvaLoginResult", &SDKManager::TolvaLoginResult},
        {"NoWechat", &SDKManager::NoWechat},
        {"OnCDKeyResult", &SDKManager::OnCDKeyResult},
    };
    return table;
}


// The setting named by settingKey replaces the built-in token, so a token can be changed through
// the settings.
void AdjustEvent(const char* settingKey, const char* defaultToken) {
    Statistics::Adjust_Event(engine::Settings::GetString(settingKey, defaultToken));
}

std::string ChannelName() {
    return AppChannelName(GameData::GetInstance()->GetChannel());
}

// An order record of the purchase in progress; false when the player's order lists are not loaded.
bool AppendOrder(const std::shared_ptr<OderRecordList>& list, const std::string& identifier) {
    // Callers write the record file only after a true result, so a list that is not loaded is not
    // written out either.
    if (!list) {
        engine::Debug::LogError("SDKManager: the order records are not loaded; the order of " + identifier +
                                " is not recorded");
        return false;
    }
    UserData* user = UserData::GetInstance();
    // The order id is the one made by the latest Buy, so the start record and the result of that
    // purchase carry the same id. The time of the record is UTC.
    list->list.push_back({user->user_id, ChannelName(), identifier, PurchaseDataCache::localOder,
                          engine::DateTime::UtcNow().ToString()});
    return true;
}

// Clears `purchasing` when the callback ends, also when a listener of its message throws.
struct EndPurchase {
    ~EndPurchase() { SDKManager::purchasing = false; }
};

// One spending level: threshold is compared with the total of all counted payments, flag is the
// preference that marks the level as reported, and token is the default for the setting tokenKey.
struct Milestone {
    float threshold;
    const char* flag;
    const char* tokenKey;
    const char* token;
};

// Highest first: one milestone per payment, a skipped lower one is reported by a later payment.
constexpr Milestone kMilestones[] = {
    {300.0f, "amount300", "adjust_token_amount300", "amt300"},
    {200.0f, "amount200", "adjust_token_amount200", "amt200"},
    {99.99f, "amount9999", "adjust_token_amount9999", "amt999"},
    {49.99f, "amount4999", "adjust_token_amount4999", "amt499"},
    {19.99f, "amount1999", "adjust_token_amount1999", "amt199"},
    {1.99f, "amount199", "adjust_token_amount199", "amt019"},
};

// Prices and event names are matched by index, so both arrays need the same length and order.
constexpr double kPriceTiers[] = {1.99, 4.99, 9.99, 19.99, 49.99, 99.99};
constexpr const char* kPriceTierEvents[] = {"pay_1.99",  "pay_4.99",  "pay_9.99",
                                            "pay_19.99", "pay_49.99", "pay_99.99"};

// Not cleared by ResetForTests, so the reset hook is added once per process and not again after
// each reset.
bool resetHookAdded = false;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is no hex digit; Unescape relies on it to leave broken escapes
    // alone.
    return -1;
}

// Percent-escapes and "+" for a blank, as a query is written.
std::string Unescape(const std::string& text) {
    std::string out;
    // Decodes in one pass, so "%41+b" gives "A b", while "%2541" gives "%41" and is not decoded
    // again. An escape that is cut short or has a wrong digit is copied as it stands: "%4" and
    // "%zz" stay unchanged.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits; the loop's own step moves past the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value of `key` in the link's query (after "?", up to a "#"), "" when absent.
std::string QueryValue(const std::string& link, const std::string& key) {
    size_t q = link.find('?');
    if (q == std::string::npos) return "";
    size_t hash = link.find('#', q);
    // The query is cut into pairs before anything is unescaped, so an escaped "&" or "=" inside a
    // value does not split it. For "user_id=7&race_id=a%20b" and the key "race_id", the second
    // pair matches and gives "a b".
    std::string query = link.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    size_t from = 0;
    // from may equal the size after a trailing "&"; substr then gives an empty pair and the loop
    // ends.
    while (from <= query.size()) {
        size_t amp = query.find('&', from);
        std::string pair = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        size_t eq = pair.find('=');
        // The first matching pair wins when a key is repeated. A pair without "=" is compared as a
        // whole and gives an empty value.
        if (Unescape(pair.substr(0, eq)) == key)
            return eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1));
        if (amp == std::string::npos) break;
        from = amp + 1;
    }
    return "";
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // A quote or backslash in the text gets a backslash in front, so the closing quote of a title
    // stays distinguishable in the trace line.
    for (char c : text) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

void TraceCall(const std::string& line) {
    if (engine::Trace::Enabled()) engine::Trace::Event(line);
}

}  // namespace

SDKManager* SDKManager::GetInstance() {
    // The hook is added here, so static state set without a call to GetInstance is not covered by
    // an engine reset.
    if (!resetHookAdded) {
        resetHookAdded = true;
        engine::Engine::AddResetHook(&SDKManager::ResetForTests);
    }
    return BaseAllSceneSingleton<SDKManager>::GetInstance();
}

// Covers the bridge's own statics. PurchaseDataCache, UserData and the preferences are not
// touched.
void SDKManager::ResetForTests() {
    PvpWinNum = 0;
    videoPos = "coin";
    purchasing = false;
    isPlayingVideo = false;
    // Drops the handle, so the next BindTimeManager adds a new TimeManager.
    _time = {};
    canEnterChallenge = true;
    purchaseStartedAt = 0;
    purchaseIdentifier.clear();
    launchLink.clear();
    raceIdForgotten = false;
}

std::string SDKManager::GetDeeplinkRaceId() {
    // The link itself is kept and just its race id is hidden, so GetDeeplinkUserId still answers
    // after ResetDeeplinkRaceId.
    return raceIdForgotten ? "" : QueryValue(launchLink, "race_id");
}

std::string SDKManager::GetDeeplinkUserId() {
    return QueryValue(launchLink, "user_id");
}

void SDKManager::ResetDeeplinkRaceId() {
    raceIdForgotten = true;
}

void SDKManager::SetLaunchLink(const std::string& link) {
    launchLink = link;
    // A new link makes its race id visible again, even if the previous one was forgotten.
    raceIdForgotten = false;
}

void SDKManager::ShareNormal(const std::string& url, const std::string& title, const std::string& desc) {
    TraceCall("share " + Quoted(title) + " " + Quoted(desc) + " " + url);
}

void SDKManager::Comment() {
    TraceCall("rate");
}

void SDKManager::GotoEmail() {
    TraceCall("feedback");
}

bool SDKManager::HasCallback(const std::string& method) {
    return Callbacks().count(method) > 0;
}

bool SDKManager::CallByName(const std::string& method, const std::string& arg) {
    const auto& table = Callbacks();
    auto it = table.find(method);
    if (it == table.end()) {
        engine::Debug::LogWarning("SDKManager: no platform callback named \"" + method + "\"");
        return false;
    }
    (this->*(it->second))(arg);
    return true;
}

// ---------------------------------------------------------------- store

void SDKManager::OnPaySuccessSign(const std::string& signature) {
    // The signature, order and receipt callbacks just store their text and send nothing. They have
    // to come before OnPaySuccess if a listener of Msg_PaySuccess is to find the values of this
    // payment; CountPayment passes the receipt and signature on to analytics.
    PurchaseDataCache::curPaySignature = signature;
}

void SDKManager::OnPaySuccessOrder(const std::string& order) {
    PurchaseDataCache::curPayOder = order;
}

void SDKManager::OnPaySuccessJson(const std::string& receipt) {
    PurchaseDataCache::curPayJson = receipt;
}

void SDKManager::OnPaySuccess(const std::string& identifier) {
    // Declared first, so it is destroyed after the record is written and the message is sent;
    // purchasing is cleared last.
    EndPurchase end;
    UserData* user = UserData::GetInstance();
    if (AppendOrder(user->finishList, identifier)) user->WriteFinishOderRecord();
    // Stored before the message goes out, so that a listener can already read it.
    PurchaseDataCache::curPayIdentifier = identifier;
    UnsafeMsgCenter::Send(MessageDefine::Msg_PaySuccess, MsgData(identifier));
}

// Mirrors OnPaySuccess with the fail list, but leaves curPayIdentifier as it was. The failure
// event and the message go out even when the record could not be added.
void SDKManager::OnPayFailed(const std::string& identifier) {
    EndPurchase end;
    UserData* user = UserData::GetInstance();
    if (AppendOrder(user->failList, identifier)) user->WriteFailOderRecord();
    AdjustEvent("adjust_token_purchase_fail", "pfail1");
    UnsafeMsgCenter::Send(MessageDefine::Msg_PayFailed, MsgData(identifier));
}

float SDKManager::PurchaseTimeout() {
    float t = engine::Settings::GetFloat("store_purchase_timeout", kDefaultPurchaseTimeout);
    // Zero or a negative setting falls back to the default, as it would otherwise end a purchase
    // at once.
    return t > 0 ? t : kDefaultPurchaseTimeout;
}

bool SDKManager::PurchaseTimedOut() {
    // Measured in real time, so game time scaling has no effect. With the default of 60, a
    // purchase started at 100.0 times out from 160.0 on. Without a running purchase the old start
    // time is ignored.
    return purchasing &&
           engine::Time::realtimeSinceStartupAsDouble() - purchaseStartedAt >= PurchaseTimeout();
}

// Frees the shop without treating the purchase as failed: no fail record is written and no message
// is sent, because the store may still answer.
void SDKManager::GiveUpPurchase(const char* why) {
    engine::Debug::LogWarning("SDKManager: no answer from the store for " + purchaseIdentifier + " (" + why +
                              "); purchases are open again");
    purchasing = false;
}

void SDKManager::Buy(const std::string& identifier, const std::string& proName, const std::string& proDesc,
                     int amount) {
    // Checked here as well as in Update, so a purchase that has just run out does not block this
    // one until the next frame.
    if (PurchaseTimedOut()) GiveUpPurchase("time-out");
    if (purchasing) return;
    UserData* user = UserData::GetInstance();
    // Tested before purchasing is set; a refusal after that point would keep the shop blocked
    // until the purchase was given up.
    if (!user->startList) {
        engine::Debug::LogError("SDKManager: no player records loaded; the purchase of " + identifier +
                                " is refused");
        return;
    }
    purchasing = true;
    TraceCall("store buy " + identifier);
    purchaseStartedAt = engine::Time::realtimeSinceStartupAsDouble();
    purchaseIdentifier = identifier;
    // Must be set before AppendOrder, which copies it into the start record. It joins the user id
    // and the current time.
    PurchaseDataCache::localOder = user->user_id + GameUtil::ConvertDateTimeString(engine::DateTime::Now());
    AppendOrder(user->startList, identifier);
    user->WriteStartOderRecord();
    AdjustEvent("adjust_token_purchase_start", "pstart");
}

void SDKManager::Update() {
    if (PurchaseTimedOut()) GiveUpPurchase("time-out");
}

void SDKManager::OnApplicationPause(bool paused) {
    // Going to the background keeps the purchase open; the return gives it up without waiting for
    // the time-out.
    if (!paused && purchasing) GiveUpPurchase("back from the background");
}

// ---------------------------------------------------------------- push service

void SDKManager::OnGetSignalId(const std::string& id) {
    UserData::GetInstance()->signalId = id;
}

void SDKManager::OnGetSignalToken(const std::string& token) {
    // The platform reports failure as the text "false". The token stored earlier is then kept, and
    // a success sends no message.
    if (token == "false") {
        UnsafeMsgCenter::Send(MessageDefine::Msg_GetSignalIdFail);
        return;
    }
    UserData::GetInstance()->signalToken = token;
}

// ---------------------------------------------------------------- rewarded videos

void SDKManager::OnNetWorkShow(const std::string& network) {}

// Marks the video as playing, blocks challenges and pauses the music; OnVideoHide undoes all
// three.
void SDKManager::OnVideoShow(const std::string& tag) {
    isPlayingVideo = true;
    VideoRewardHandler::ResetVideoState();
    SetChallengeEnable(false);
    SoundManager::GetInstance()->PauseBGM();
    // The preference "watchvideo" lets the first-video event go out once; the general video event
    // follows on each show, so the first video sends both.
    if (PlayerPrefs::GetInt("watchvideo", 0) == 0) {
        PlayerPrefs::SetInt("watchvideo", 1);
        AdjustEvent("adjust_token_first_video", "fvideo");
    }
    AdjustEvent("adjust_token_video", "video1");
}

void SDKManager::OnVideoHide(const std::string& tag) {
    isPlayingVideo = false;
    // The reward state is reset before Msg_VideoStateChange, so listeners that read it see the new
    // state.
    VideoRewardHandler::ResetVideoState();
    SetChallengeEnable(true);
    SoundManager::GetInstance()->ResumeBGM();
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
}

// Does not touch the playing flag, the challenge lock or the music, since those are changed by
// OnVideoShow.
void SDKManager::OnVideoFailToShow(const std::string& tag) {
    VideoRewardHandler::ResetVideoState();
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
}

void SDKManager::OnVideoAvailable(const std::string& tag) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
}

void SDKManager::OnFailedToFetch(const std::string& tag) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
}

// Sends the state change first and then Msg_VideoOver with true for a video watched to its end;
// OnIncomplete sends false in the same order. Neither ends the playing state, which is left to
// OnVideoHide.
void SDKManager::OnComplete(const std::string& tag) {
    VideoRewardHandler::ResetVideoState();
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoOver, MsgData(true));
}

void SDKManager::OnIncomplete(const std::string& tag) {
    VideoRewardHandler::ResetVideoState();
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoOver, MsgData(false));
}

// ---------------------------------------------------------------- channel logins

void SDKManager::OnGetOppoToken(const std::string& token) {
    UserData::GetInstance()->oppoToken = token;
}

void SDKManager::OnGetOppoId(const std::string& id) {
    // Anything but "false" is taken as the id. It is stored before the message and the login step,
    // so both can use it; on failure the old id stays.
    bool ok = id != "false";
    if (ok) UserData::GetInstance()->oppoSsoid = id;
    UnsafeMsgCenter::Send(MessageDefine::Msg_OnGetOppoID, MsgData(ok));
    LoginOPPO::OnIdResult(ok);
}

void SDKManager::OppoLoginResult(const std::string& result) {
    // Stricter than the id callback: anything but "true" counts as a failed login.
    bool ok = result == "true";
    UnsafeMsgCenter::Send(MessageDefine::Msg_OppoLoginResult, MsgData(ok));
    LoginOPPO::OnLoginResult(ok);
}

void SDKManager::OnGetTolvaToken(const std::string& token) {
    UserData::GetInstance()->tolvaToken = token;
}

void SDKManager::OnGetTolvaId(const std::string& id) {
    UserData::GetInstance()->tolvaId = id;
}

void SDKManager::OnGetTolvaName(const std::string& name) {
    UserData* user = UserData::GetInstance();
    user->facebook_name = name;
    // The name is filed under the current tolvaId, so OnGetTolvaId has to arrive before this
    // callback.
    user->fbNames[user->tolvaId] = name;
}

// "false" and "true" end the login, while "switch" asks for the connection to be broken instead.
// Another text is ignored.
void SDKManager::TolvaLoginResult(const std::string& result) {
    if (result == "false") {
        LoginTOLVA::LoginFailed();
    } else if (result == "true") {
        LoginTOLVA::LoginSuccess();
    } else if (result == "switch") {
        UnsafeMsgCenter::Send(MessageDefine::Msg_BreakConnect);
    }
}

// ---------------------------------------------------------------- other callbacks

void SDKManager::NoWechat(const std::string& unused) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_NoWechat);
}

void SDKManager::OnCDKeyResult(const std::string& result) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_CDKeyResult, MsgData(result));
}

// ---------------------------------------------------------------- outgoing operations

void SDKManager::BindTimeManager() {
    // Repeated calls are harmless: a TimeManager is added just when the handle gives none.
    if (_time.Get()) return;
    _time = GetInstance()->gameObject()->AddComponent<TimeManager>();
}

std::string SDKManager::GetCountry() {
    const auto& ip = NetCache::Instance()->IPData;
    // ip is null until the address lookup has been stored, hence the fallback.
    return ip ? ip->country : "CN";
}

std::string SDKManager::GetTimeZoneOffset() {
    const auto& ip = NetCache::Instance()->IPData;
    return ip ? ip->timezone : "null";
}

std::string SDKManager::GetDeviceId() {
    return engine::Application::deviceUniqueIdentifier();
}

std::string SDKManager::GetSignal_Android() {
    return UserData::GetInstance()->signalToken;
}

// Exit and Quit both run QuitCase first, but Exit closes the application on iOS and Quit on
// Android. On the other platform each does no more than QuitCase.
void SDKManager::Exit() {
    QuitCase();
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) engine::Application::Quit();
}

void SDKManager::UseCDKey(const std::string&) {
    TraceCall("gift code");
}

bool SDKManager::IsRewardADAvailable(const std::string& adLocation) {
    return AdsService::IsReady(adLocation);
}

void SDKManager::Quit() {
    QuitCase();
    if (engine::Application::platform() == engine::RuntimePlatform::Android) engine::Application::Quit();
}

void SDKManager::QuitCase() {
    // Does nothing before BindTimeManager has run.
    if (TimeManager* time = _time.Get()) time->QuitCase();
}

std::string SDKManager::GetIp() {
    return HttpNetWork::ServerBaseUrl();
}

// ---------------------------------------------------------------- payment analytics

void SDKManager::CountPayEvent() {
    GameData* data = GameData::GetInstance();
    // The pack is found by curPayId, which must be set before this call; OnPaySuccess sets
    // curPayIdentifier, not this id. An unknown pack ends the method before any event, so the
    // running total does not grow either.
    auto pack = data->CashData.find(PurchaseDataCache::curPayId);
    if (pack == data->CashData.end()) {
        engine::Debug::LogError("SDKManager: no cash pack " + std::to_string(PurchaseDataCache::curPayId) +
                                "; the payment is not counted");
        return;
    }
    const CashConfig& cash = pack->second;
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
            Statistics::GA_SourceEvent("cash", static_cast<float>(cash.realNum), "cashItem", cash.androidId);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            Statistics::GA_SourceEvent("cash", static_cast<float>(cash.realNum), "cashItem", cash.iosId);
            break;
        // Other platforms send no source event, but the price tier and the payment are still
        // counted.
        default:
            break;
    }
    for (size_t i = 0; i < std::size(kPriceTiers); ++i) {
        // The tolerance absorbs small price differences: 2.05 is 0.06 away from 1.99 and counts as
        // "pay_1.99", while 3.50 matches no tier and sends no tier event. The tiers lie far enough
        // apart for one match at most.
        if (std::fabs(cash.price - kPriceTiers[i]) <= 0.1) {
            Statistics::GA_DesignEvent(kPriceTierEvents[i]);
            break;
        }
    }
    CountPayment(cash.price, cash.androidId);
}

// An offer needs no cash pack: the caller gives the price, and no price tier event is sent.
void SDKManager::CountPaySpecial(const std::string& identifier, double price) {
    Statistics::GA_DesignEvent("pay_special");
    CountPayment(price, identifier);
}

void SDKManager::CountPayment(double price, const std::string& itemId) {
    Statistics::Adjust_RevenueEvent(engine::Settings::GetString("adjust_token_revenue", "rev001"), price);
    AppChannel channel = GameData::GetInstance()->GetChannel();
    // The OPPO and TOLVA channels are left out of this revenue event; the Adjust events and the
    // running total still apply to them.
    if (channel != AppChannel::OPPO && channel != AppChannel::TOLVA)
        Statistics::GA_RevenueEvent("USD", price, "cash", itemId, PurchaseDataCache::curPayJson,
                                    PurchaseDataCache::curPaySignature);
    // The preference "pay" makes the first-payment event go out once; the general payment event
    // below is sent for each payment.
    if (PlayerPrefs::GetInt("pay", 0) == 0) {
        PlayerPrefs::SetInt("pay", 1);
        AdjustEvent("adjust_token_first_pay", "fpay01");
    }
    AdjustEvent("adjust_token_pay", "pay001");
    // The total lives in the preferences, so it adds up over several runs of the game.
    float total = PlayerPrefs::GetFloat("amount", 0.0f) + static_cast<float>(price);
    PlayerPrefs::SetFloat("amount", total);
    // A first payment of 60 reports the 49.99 level. A second of 1.99 brings 61.99, finds that
    // level flagged and reports 19.99; a third that stays below 99.99 reports 1.99.
    for (const Milestone& m : kMilestones) {
        if (total >= m.threshold && PlayerPrefs::GetInt(m.flag, 0) == 0) {
            AdjustEvent(m.tokenKey, m.token);
            PlayerPrefs::SetInt(m.flag, 1);
            // Stops after one report, which leaves lower levels unflagged for later payments.
            break;
        }
    }
}
