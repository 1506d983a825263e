/*
 * Loads the player's saved preferences into one shared object, applies a login answer on top of
 * them, and reads and writes the record files of the logged-in account. LoadData has to run before
 * JsonToUserData, because a login saves the balances held in memory again instead of taking new
 * ones. JsonToUserData stores the user id first, since the paths of the record files are built
 * from it, and the record writers refuse to work until a login has read the records. Changes made
 * through the setters reach memory, then the preferences, then the message center.
 */
#include "data/UserData.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/LoginRecords.h"
#include "data/VerifyCodeCache.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Owns the one instance. The reset hook and ResetForTests destroy it, so a pointer obtained from
// GetInstance must not be kept across a reset.
std::unique_ptr<UserData> g_instance;

const char* const kCoinKey = "new_coin";
const char* const kCashKey = "new_cash";
// Set while the social-reward cash is taken off for the home panel's display.
const char* const kSocialRewardKey = "socialRewardPending";

const char* const kDefaultTestDevices =
    "0123456789abcdef0123456789abcdef,fedcba9876543210fedcba9876543210,00112233445566778899aabbccddeeff";

// The whole text has to be one number: from_chars takes no leading space or plus sign, so "-5"
// reads as -5, while "", " 5", "+5", "12x" and a value beyond 64 bits all give nullopt.
std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Blanks around an item are trimmed and empty items dropped, so "a, b,," gives "a" and "b".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // For an item of blanks only, the first search finds nothing and this erases the whole
        // text; the next line's npos + 1 then wraps to 0, which is a valid erase on an empty
        // string.
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

std::string ShareLink(const std::string& shareType) {
    std::string site = engine::Settings::GetString("website_url", "https://www.example.com/");
    if (site.empty() || site.back() != '/') site += '/';
    return site + "deeplink.php?appname=vantoril&code=share&channel=app&shareType=" + shareType;
}


// The second argument is the token used when the setting is absent. With no hook registered, the
// setting is not looked up and nothing is sent.
void SendAdjustEvent(const char* settingKey, const char* token) {
    if (UserData::AdjustEvent) UserData::AdjustEvent(engine::Settings::GetString(settingKey, token));
}

std::string OwnedList(const GameData& data) {
    std::string out;
    for (const auto& [cate, item] : data.OwnItemDic) out += std::to_string(cate) + ",";
    return out;
}

// Two lookups lead to the row: the equipped category finds the owned item, and that item's id
// finds the level row. If either fails, the row comes from baseCategory, not from the equipped
// category, so an unowned bow 105 yields the starting row of 101. The member pointer lets the
// three equipment getters share this code.
template <class Row>
Row EquippedRow(UserData& user, int equipped, const std::map<int, Row>& rows, Row (GameData::*primary)(int),
                int baseCategory) {
    GameData* data = GameData::GetInstance();
    auto owned = data->OwnItemDic.find(equipped);
    if (owned != data->OwnItemDic.end()) {
        auto row = rows.find(owned->second.id);
        if (row != rows.end()) return row->second;
    }
    Debug::LogError("UserId: " + user.user_id + "  EquipedItemId: " + std::to_string(equipped) +
                    "  Own: " + OwnedList(*data));
    return (data->*primary)(baseCategory);
}

}  // namespace

// LoadData compares the device with testDevices, so the list is split here, before any load. The
// normal and result links are starting values which a login answer replaces; the challenge link
// keeps the value built here.
UserData::UserData() {
    testDevices = SplitList(engine::Settings::GetString("test_devices", kDefaultTestDevices));
    normal_deeplink = ShareLink("normal");
    result_deeplink = ShareLink("win");
    challenge_deeplink = ShareLink("english");
}

UserData* UserData::GetInstance() {
    if (g_instance) return g_instance.get();
    static bool hooked = false;
    // The instance can be destroyed and made again many times in one process; the static flag
    // keeps each new one from adding another reset hook.
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetHook([] { g_instance.reset(); });
    }
    g_instance.reset(new UserData());
    return g_instance.get();
}

void UserData::ResetForTests() {
    g_instance.reset();
}

// GameData reads the equipped ids and keeps the red dots in the player's record.
REGISTER_HOOK(EquippedCategory, GameData::EquippedCategory, [](EquipKind kind) {
    UserData* u = UserData::GetInstance();
    return kind == EquipKind::Bow     ? u->EquipedBowId
           : kind == EquipKind::Arrow ? u->EquipedArrowId
                                      : u->EquipedSightId;
});
// The pointer leads into the current dotRecord. ReadDotRecord swaps in a new record at each login,
// so callers should fetch the list again rather than keep the pointer. Before the first login
// there is no record and the answer is null.
REGISTER_HOOK(DotList, GameData::DotList, [](EquipKind kind) -> std::vector<int>* {
    UserData* u = UserData::GetInstance();
    if (!u->dotRecord) return nullptr;
    return kind == EquipKind::Bow     ? &u->dotRecord->bows
           : kind == EquipKind::Arrow ? &u->dotRecord->arrows
                                      : &u->dotRecord->sights;
});
REGISTER_HOOK(WriteDotRecord, GameData::WriteDotRecord, [] { UserData::GetInstance()->WriteDotRecord(); });

// ---- Loading and setters ----

void UserData::LoadData() {
    // A missing key gives the default without saving it, so the key first appears when a setter or
    // a login stores the balance. Damaged text such as "12x" is replaced in the preferences at
    // once, so the error is not logged again at the next start.
    auto loadBalance = [this](const char* key, const char* what) {
        if (!PlayerPrefs::HasKey(key)) return kDefaultBalance;
        if (auto value = ParseInt64(PlayerPrefs::GetString(key, ""))) return *value;
        Debug::LogError(std::string("UserData: the saved ") + what + " balance is damaged; using " +
                        std::to_string(kDefaultBalance));
        SaveBalance(key, kDefaultBalance);
        return kDefaultBalance;
    };
    coin = loadBalance(kCoinKey, "coin");
    cash = loadBalance(kCashKey, "cash");
    if (SocialRewardPending()) {
        // The last run ended before the home panel gave the display cash back.
        cash += kSocialRewardCash;
        // Saved directly instead of through SetCash, so loading sends no cash message. With 950
        // saved and the return pending, cash becomes 1000 here.
        SaveBalance(kCashKey, cash);
        PlayerPrefs::DeleteKey(kSocialRewardKey);
        Debug::Log("UserData: social reward cash returned: " + std::to_string(cash));
    }
    nation = PlayerPrefs::GetString("nation", "");
    // The defaults 101, 201 and 301 are the starting categories of the three slots. Ownership is
    // not checked at this point; EquippedRow handles a category that is not owned.
    EquipedBowId = PlayerPrefs::GetInt("EquipBow", 101);
    EquipedArrowId = PlayerPrefs::GetInt("EquipArrow", 201);
    EquipedSightId = PlayerPrefs::GetInt("EquipSight", 301);
    std::string device = engine::Application::deviceUniqueIdentifier();
    isTestDevice = std::find(testDevices.begin(), testDevices.end(), device) != testDevices.end();
}

// Balances are kept as text so that the full 64-bit range survives; ParseInt64 reads the same form
// back.
void UserData::SaveBalance(const char* key, int64_t value) {
    PlayerPrefs::SetString(key, std::to_string(value));
}

// The value is the new total, not a difference. Memory and preference are updated before the
// message goes out, so a listener that asks for the balance gets the new one.
void UserData::SetCoin(int64_t value, bool UIChangeNow) {
    coin = value;
    SaveBalance(kCoinKey, value);
    UnsafeMsgCenter::Send(MessageDefine::Msg_CoinUpdate, UIChangeNow);
}

// While a social reward is pending, the total passed here leaves out the 50 still to be returned.
void UserData::SetCash(int64_t value, bool UIChangeNow) {
    cash = value;
    SaveBalance(kCashKey, value);
    UnsafeMsgCenter::Send(MessageDefine::Msg_CashUpdate, UIChangeNow);
}

bool UserData::SocialRewardPending() const {
    return PlayerPrefs::GetInt(kSocialRewardKey, 0) != 0;
}

void UserData::ReturnSocialReward() {
    if (!SocialRewardPending()) return;
    // Adds to the current cash instead of restoring an earlier figure, so spending in between is
    // kept: 1000 shown as 950, then 20 spent, gives 930 and returns to 980.
    SetCash(cash + kSocialRewardCash, false);
    PlayerPrefs::DeleteKey(kSocialRewardKey);
}

void UserData::SetNation(const std::string& code) {
    nation = code;
    PlayerPrefs::SetString("nation", code);
    UnsafeMsgCenter::Send(MessageDefine::Msg_NationUpdate);
}

// Saving the key also records a choice made on this device, which ApplyEquipment keeps at later
// logins as long as the category is owned. The same holds for arrows and sights.
void UserData::EquipBow(int cateId) {
    EquipedBowId = cateId;
    PlayerPrefs::SetInt("EquipBow", cateId);
    UnsafeMsgCenter::Send(MessageDefine::EQUIP_CHANGE);
}

void UserData::EquipArrow(int cateId) {
    EquipedArrowId = cateId;
    PlayerPrefs::SetInt("EquipArrow", cateId);
    UnsafeMsgCenter::Send(MessageDefine::EQUIP_CHANGE);
}

void UserData::EquipSight(int cateId) {
    EquipedSightId = cateId;
    PlayerPrefs::SetInt("EquipSight", cateId);
    UnsafeMsgCenter::Send(MessageDefine::EQUIP_CHANGE);
}

BowLevel UserData::GetEquipBowData() {
    GameData* d = GameData::GetInstance();
    return EquippedRow(*this, EquipedBowId, d->BowLevelDic, &GameData::GetBowLevelPrimery, 101);
}

ArrowLevel UserData::GetEquipArrowData() {
    GameData* d = GameData::GetInstance();
    return EquippedRow(*this, EquipedArrowId, d->ArrowLevelDic, &GameData::GetArrowLevelPrimery, 201);
}

SightLevel UserData::GetEquipSightData() {
    GameData* d = GameData::GetInstance();
    return EquippedRow(*this, EquipedSightId, d->SightLevelDic, &GameData::GetSightLevelPrimery, 301);
}

// The keys are three-digit categories such as 101, not the longer item ids.
bool UserData::OwnItem(int cateId) {
    return GameData::GetInstance()->OwnItemDic.count(cateId) > 0;
}

// The caller shares ownership, so a texture still in use outlives ClearTextureCacha. An id that is
// not cached gives null.
std::shared_ptr<engine::Texture2D> UserData::GetTexture(const std::string& id) const {
    auto it = heads.find(id);
    return it == heads.end() ? nullptr : it->second;
}

std::string UserData::GetRankFBName(const std::string& userId) const {
    auto it = fbNames.find(userId);
    if (it == fbNames.end()) return "";
    Debug::Log("FFFFFFFFFF___GET____: " + it->second);
    return it->second;
}

// ---- The login answer ----

void UserData::ApplySceneDraw(int testPercent) {
    // testPercent is the share of devices that get the old scenes. The values 100 and 0 decide the
    // outcome outright and clear "randScene", so a later value in between causes a new draw.
    if (testPercent == 100) {
        useOldScene = true;
        PlayerPrefs::SetInt("randScene", 0);
        Debug::Log("UserData: scene draw 100, old scenes");
    } else if (testPercent == 0) {
        useOldScene = false;
        PlayerPrefs::SetInt("randScene", 0);
        Debug::Log("UserData: scene draw 0, new scenes");
    } else if (PlayerPrefs::GetInt("randScene", 0) != 0 && PlayerPrefs::HasKey("useOldScene")) {
        // An earlier draw stands even if the percentage has changed since, so a player does not
        // switch scenes between logins when it moves from 30 to 70.
        useOldScene = PlayerPrefs::GetInt("useOldScene", 0) == 1;
        Debug::Log(std::string("UserData: scene draw kept, ") + (useOldScene ? "old" : "new") + " scenes");
    } else {
        int r = engine::Random::Range(0, 100);
        // With testPercent 30, a draw of 0 to 29 selects the old scenes and 30 or more the new
        // ones.
        useOldScene = r < testPercent;
        PlayerPrefs::SetInt("randScene", 1);
        PlayerPrefs::SetInt("useOldScene", useOldScene ? 1 : 0);
        Debug::Log("UserData: scene drawn " + std::to_string(r) + " against " + std::to_string(testPercent) +
                   ", " + (useOldScene ? "old" : "new") + " scenes");
    }
}

// The first three digits of an item id are its category, and the first digit picks the slot:
// "10203" means category 102 in the bow slot. If two ids name the same slot and no choice was
// saved, the first is stored and the second replaces it only when the first is not owned.
void UserData::ApplyEquipment(const std::vector<std::string>& itemIds) {
    for (const std::string& id : itemIds) {
        // The length test must come first, since begin() + 3 would run past the end of a shorter
        // text. The digit test keeps std::stoi below from throwing.
        bool digits = id.size() >= 3 &&
                      std::all_of(id.begin(), id.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            Debug::LogError("UserData: equipped item \"" + id + "\" names no category; skipped");
            continue;
        }
        int cate = std::stoi(id.substr(0, 3));
        // Any first digit other than 1 or 2 selects the sight slot.
        const char* key = id[0] == '1' ? "EquipBow" : id[0] == '2' ? "EquipArrow" : "EquipSight";
        int& equipped = id[0] == '1' ? EquipedBowId : id[0] == '2' ? EquipedArrowId : EquipedSightId;
        // Equipping is the device's own choice (nothing tells the server): the answer's item only stands in
        // where no choice was saved, or the saved item is not owned.
        if (PlayerPrefs::HasKey(key) && OwnItem(PlayerPrefs::GetInt(key, equipped))) {
            equipped = PlayerPrefs::GetInt(key, equipped);
            continue;
        }
        // Once stored, the answer's item counts as the saved choice at the next login. The
        // preference is written directly, so no equipment message is sent.
        equipped = cate;
        PlayerPrefs::SetInt(key, cate);
    }
}

// Hooks are registered by static initialisers in different .cpp files, whose order is not defined.
// A static inside the function exists by the first call, whichever file comes first.
std::vector<UserData::LoginAnswerHook>& UserData::LoginAnswerHooks() {
    static std::vector<LoginAnswerHook> hooks;
    return hooks;
}

bool UserData::RegisterLoginAnswer(LoginAnswerHook hook) {
    LoginAnswerHooks().push_back(hook);
    return true;
}

// The text is parsed completely before anything is changed, which is what lets a failed login
// leave the record as it was. The steps after that depend on their order: user id, then record
// files, and owned items before equipment.
bool UserData::JsonToUserData(const std::string& text) {
    LoginCondom answer;
    std::string error;
    if (!engine::JsonMapper::TryToObject(text, answer, &error)) {
        Debug::LogError("UserData: the login answer cannot be read (" + error + "); nothing applied");
        return false;
    }
    const LoginData& d = answer.data;
    GameData* game = GameData::GetInstance();
    DataCache* cache = DataCache::Instance();
    // Taken once so that the wheel, offer and free-match moments below all count from the same
    // point. It is time since startup, not wall-clock time.
    float now = engine::Time::realtimeSinceStartup();

    popGift = true;
    game->GetServerNormalLevel = false;

    // Has to be set before the record reads below, which build their file names from it.
    user_id = d.user_id;
    user_name = PlayerPrefs::GetString("New_username", "");
    PayUser = d.pay_user;
    NewUser = d.new_user;
    localPush = d.local_push;
    selectHeadFrame = d.frame_id;

    cache->doubleTip = d.double_reward;
    cache->LadderReceiveStatus = d.ladder_receive_status;
    cache->current_week = d.current_week;
    cache->CalLadderRule(d.ladder_current, d.ladder_rule);

    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestLadderInfo);
    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestRankInfo);
    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestAdLimitInfo, 0);
    UnsafeMsgCenter::Send(MessageDefine::Msg_UploadCountry);

    // Three cases: no saved social record leaves everything alone, a record with a nickname keeps
    // it, and a record with an empty nickname takes the one from the answer.
    if (std::optional<std::string> nick = SocialNickName(); nick && nick->empty()) {
        SaveSocialNickName(d.nick_name);
        facebook_name = d.nick_name;
    }

    ApplySceneDraw(d.test_percent);

    if (auto created = ParseInt64(d.created_at)) {
        // Whole days since the account was made, reported counting from 1: an age of 200000
        // seconds is 2 days and is sent as day 3. Ages over 30 days are not sent. Division
        // truncates toward zero, so a creation time less than a day ahead of the clock still
        // counts as day 1.
        int64_t days = (engine::Clock::NowUnixSeconds() - *created) / 86400;
        if (days >= 0 && days <= 30 && FastLoginEvent) FastLoginEvent(static_cast<int>(days) + 1);
    } else {
        Debug::LogWarning("UserData: the login answer's creation time \"" + d.created_at +
                          "\" is not a number");
    }

    UnsafeMsgCenter::Send(MessageDefine::Msg_RequestLevelInfo);

    // The hooks already find the new user id, but the record files, balances, nation and equipment
    // are handled only after them.
    for (LoginAnswerHook hook : LoginAnswerHooks()) hook(d);
    // The results of these reads are ignored on purpose of continuing: a damaged file leaves a
    // fresh record in memory and the login goes on.
    ReadPurchaseRecord();
    ReadOderRecord();
    ReadPvpRecord();
    ReadPopSpecialRecord();
    ReadDotRecord();

    if (!d.language.empty()) engine::LocalizationManager::SetCurrentLanguage(d.language);

    TimeManager::GetWheelVideoMoment = now;
    cache->spinResetTime = d.spin_reset_time;
    cache->unreadEmails = d.unread;
    selectHead = d.head_id;
    cache->popup = d.popup;
    cache->popup_normal = d.popup_normal;
    cache->popup_theme = d.popup_theme;
    cache->special_time = d.special_time;
    TimeManager::ServerSetPopSpecialAgainMoment = now;

    connection_id = d.connection_id;
    facebook_id = d.facebook_id;
    map_ad = d.map_ad;
    rate = d.rate;
    share_reward = d.share_reward;
    normal_deeplink = d.normal_deeplink;
    result_deeplink = d.result_deeplink;
    HomeAutoJump2Bonus = d.auto_jump_bonus;
    NoTipJump2Shop = d.immediate_jump_shop;
    freeMatchCoolDown = d.freeMatch_reset_time;
    TimeManager::GetFreeMatchMoment = now;

    // The display cash is taken off once; a login that finds it still out gives it back first.
    if (d.facebook_reward) {
        // If the return is already pending, the 50 is off the balance and 950 is just announced
        // again. Otherwise 1000 becomes 950, with the flag set first so that the reduced cash is
        // never announced without its return pending.
        if (SocialRewardPending()) {
            SetCash(cash, true);
        } else {
            PlayerPrefs::SetInt(kSocialRewardKey, 1);
            SetCash(cash - kSocialRewardCash, true);
        }
        // The saved flag limits the two binding events to the first login that carries the reward.
        if (PlayerPrefs::GetInt("bindFB", 0) == 0) {
            PlayerPrefs::SetInt("bindFB", 1);
            SendAdjustEvent("adjust_token_bind_social", "bindsa");
            SendAdjustEvent("adjust_token_bind_social2", "bindsb");
        }
    } else if (SocialRewardPending()) {
        SetCash(cash + kSocialRewardCash, true);
        PlayerPrefs::DeleteKey(kSocialRewardKey);
    } else {
        SetCash(cash, true);
    }
    // The total is unchanged; this saves and announces it so that displays refresh. Since coin
    // starts at 0, a login without LoadData before it would store 0 over the saved coins.
    SetCoin(coin, true);

    if (d.country) {
        SetNation(d.country->name == "TW" ? "TPE" : d.country->name);
        FreeNationCount = d.country->count;
        ChangeNationCost = d.country->cost;
    } else {
        Debug::LogWarning("UserData: the login answer has no country; the nation is kept");
    }

    // Emptied so that entries from an earlier login do not remain. While the map is empty OwnItem
    // answers false, and ApplyEquipment would then overwrite each saved choice with the answer's
    // item.
    game->OwnItemDic.clear();
    game->ReadOwnItemData();
    game->RefreshAndUpdateItemTable();

    // After the owned items: the device's own choice stands while it is owned.
    if (d.item_id) {
        ApplyEquipment(*d.item_id);
    } else {
        Debug::LogWarning("UserData: the login answer has no equipped items; the equipment is kept");
    }

    dailyRewardReceive = d.dayRewardReceive;
    freeSpin = d.freeSpin;

    // Sent once, when the spending first reaches 50: at 49 nothing happens, at 50 the event goes
    // out and the saved flag blocks it from then on. The coin event below works the same way from
    // 2000.
    if (PlayerPrefs::GetInt("DailyCash", 0) == 0 && d.consumption_cash >= 50) {
        SendAdjustEvent("adjust_token_daily_cash", "dcash5");
        PlayerPrefs::SetInt("DailyCash", 1);
    }
    if (PlayerPrefs::GetInt("DailyCoin", 0) == 0 && d.consumption_coin >= 2000) {
        SendAdjustEvent("adjust_token_daily_coin", "dcoin2");
        PlayerPrefs::SetInt("DailyCoin", 1);
    }

    VerifyCodeCache::GetInstance();
    return true;
}

// ---- Per-user records ----

std::optional<std::string> UserData::PvpRecordPath() const {
    // The record paths are worked out from user_id at each call, so before the first login, while
    // it is empty, they are all nullopt.
    return user_records::PathFor("pvp_", user_id, ".txt");
}

std::optional<std::string> UserData::PurchaseRecordPath() const {
    return user_records::PathFor("purchase_", user_id, ".txt");
}

std::optional<std::string> UserData::OderRecordPath(const std::string& kind) const {
    // The kind becomes part of the suffix: user "u1" and kind "start" give "oder_u1_start.txt".
    return user_records::PathFor("oder_", user_id, "_" + kind + ".txt");
}

std::optional<std::string> UserData::PopSpecialRecordPath() const {
    return user_records::PathFor("pop_", user_id, ".txt");
}

std::optional<std::string> UserData::DotRecordPath() const {
    return user_records::PathFor("dot_", user_id, ".txt");
}

bool UserData::ReadPvpRecord() {
    // Each reader fills a new record and then swaps the pointer, even when the read failed. After
    // a read the pointer is therefore never null, and code still holding the old record keeps a
    // valid object.
    auto record = std::make_shared<LocalPvpResultRecord>();
    bool ok = user_records::Read(PvpRecordPath(), *record, LocalPvpResultRecord{}, "pvp record");
    pvpRecord = record;
    return ok;
}

bool UserData::ReadPurchaseRecord() {
    auto record = std::make_shared<PurchaseRecordList>();
    bool ok = user_records::Read(PurchaseRecordPath(), *record, PurchaseRecordList{}, "purchase record");
    // A payment a grant settled is never verified again, whatever copy of the file still holds it.
    auto& list = record->list;
    const size_t before = list.size();
    // Settled payments are removed from memory only; the file keeps them until the next
    // WritePurchaseRecord. If one of three loaded payments is settled, two remain and the warning
    // reports 1.
    std::erase_if(list, [](const PurchaseRecord& r) { return Grant::IsSettled(user_records::PaymentId(r)); });
    if (list.size() != before)
        Debug::LogWarning("purchase record: " + std::to_string(before - list.size()) +
                          " payments granted already were left out");
    purchaseRecordList = record;
    return ok;
}

bool UserData::ReadOderRecord() {
    bool ok = true;
    const std::pair<const char*, std::shared_ptr<OderRecordList>*> files[] = {
        {"start", &startList}, {"finish", &finishList}, {"fail", &failList}};
    for (const auto& [kind, slot] : files) {
        auto record = std::make_shared<OderRecordList>();
        // The read stands to the left of && so that it runs even when ok is already false; the
        // other way round, one damaged file would stop the later ones from being read.
        ok = user_records::Read(OderRecordPath(kind), *record, OderRecordList{},
                                std::string("oder record ") + kind) &&
             ok;
        *slot = record;
    }
    return ok;
}

bool UserData::ReadPopSpecialRecord() {
    auto record = std::make_shared<PopSpecialRecord>();
    // Read over a yearless record, so that a file without a year counts as another day.
    bool ok = user_records::Read(PopSpecialRecordPath(), *record, PopSpecialRecord{}, "pop record");
    // A missing file ends here too, because a default record has year 0. The replacement is not
    // written until WritePopSpecialRecord is called.
    if (!record->IsToday()) *record = PopSpecialRecord::Today();
    popSpecialRecord = record;
    return ok;
}

bool UserData::ReadDotRecord() {
    auto record = std::make_shared<DotRecord>();
    bool ok = user_records::Read(DotRecordPath(), *record, DotRecord{}, "dot record");
    dotRecord = record;
    return ok;
}

namespace {

// Refusing a record that was not read keeps an unloaded state from replacing the saved file. The
// path is worked out before this check, so a write before the first login logs two errors: one for
// the user id and one for the record.
template <class T>
bool WriteLoaded(const std::shared_ptr<T>& record, const std::optional<std::string>& path,
                 const std::string& what) {
    if (!record) {
        Debug::LogError(what + ": not read yet; nothing written");
        return false;
    }
    return user_records::Write(path, *record, what);
}

}  // namespace

bool UserData::WritePvpRecord() {
    return WriteLoaded(pvpRecord, PvpRecordPath(), "pvp record");
}

bool UserData::WritePurchaseRecord() {
    return WriteLoaded(purchaseRecordList, PurchaseRecordPath(), "purchase record");
}

bool UserData::WritePopSpecialRecord() {
    return WriteLoaded(popSpecialRecord, PopSpecialRecordPath(), "pop record");
}

bool UserData::WriteDotRecord() {
    return WriteLoaded(dotRecord, DotRecordPath(), "dot record");
}

bool UserData::WriteOderRecord(const std::shared_ptr<OderRecordList>& list, const std::string& kind,
                               int uploadKind) {
    // Sent before the write and regardless of its outcome, so a false result does not mean that no
    // upload was requested.
    UnsafeMsgCenter::Send(MessageDefine::Msg_UploadPay, uploadKind);
    return WriteLoaded(list, OderRecordPath(kind), "oder record " + kind);
}

bool UserData::WriteStartOderRecord() {
    return WriteOderRecord(startList, "start", 0);
}

bool UserData::WriteFinishOderRecord() {
    return WriteOderRecord(finishList, "finish", 1);
}

bool UserData::WriteFailOderRecord() {
    return WriteOderRecord(failList, "fail", 2);
}

// Only asks, without counting: counts 0, 1 and 2 pass and 3 is refused. One of the three server
// flags is enough.
bool UserData::shouldPopSpecial() {
    if (!popSpecialRecord || popSpecialRecord->count > 2 || !popGift) return false;
    const DataCache* cache = DataCache::Instance();
    if (cache->popup || cache->popup_normal || cache->popup_theme) return true;
    Debug::Log("UserData: the server does not allow the offer pop-up");
    return false;
}

bool UserData::HavePurchaseNotComplete() {
    // A list not read yet counts as no purchase waiting, so the answer is false before the first
    // login. Payments already settled were left out on reading.
    bool pending = purchaseRecordList && !purchaseRecordList->list.empty();
    Debug::Log(pending ? "UserData: purchases wait for the server's check" : "UserData: no purchase waits");
    return pending;
}
