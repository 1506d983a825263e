#pragma once
// The process-wide record of the player: balances, equipped items, nation, the values of the login answer,
// device and platform ids, share links, cached head pictures and social names, and the per-user records.
//
// Balances, equipped items and the nation change only through their setters, each of which saves its
// preference at once and announces the change. Balances live in "new_coin" and "new_cash" as decimal text;
// a value that is not a decimal 64-bit integer loads as the default 1000 (logged, and saved over the
// damaged value).
//
// The balances and the owned equipment are decided on the device: a login answer's coins, cash and owned
// items are not applied.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/UserRecords.h"
#include "engine/Hook.h"
#include "engine/Resources.h"

struct LoginData;

class UserData {
public:
    std::string facebook_id;
    std::string facebook_name;
    std::string nation;
    std::string user_name;
    std::string connection_id;
    std::string Sex = "null";
    std::string Age = "null";
    std::string Email = "null";
    std::string GpsAdid = "null";
    std::string Adid = "null";
    std::string Idfa = "null";
    std::string signalId = "null";
    std::string signalToken = "null";
    std::string oppoToken = "null";
    std::string oppoSsoid = "null";
    int EquipedBowId = 101;
    int EquipedArrowId = 201;
    int EquipedSightId = 301;
    bool HomeAutoJump2Bonus = true;
    bool NoTipJump2Shop = true;
    bool map_ad = true;
    bool rate = true;
    int share_reward = 5;
    int selectHead = 1;
    int selectHeadFrame = 1;
    std::vector<std::string> testDevices;  // setting "test_devices", comma-separated
    std::string normal_deeplink;
    std::string result_deeplink;
    std::string challenge_deeplink;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> heads;
    std::map<std::string, std::string> fbNames;
    std::string tolvaToken = "null";
    std::string tolvaId = "null";
    std::string user_id;  // empty until the first login
    bool PayUser = false;
    bool NewUser = false;
    int FreeNationCount = 0;
    int ChangeNationCost = 0;
    int64_t coin = 0;
    int64_t cash = 0;
    bool freeSpin = false;
    bool dailyRewardReceive = false;
    int freeMatchCoolDown = 0;
    bool useOldScene = false;
    // The per-user records: null until read at a login.
    std::shared_ptr<PurchaseRecordList> purchaseRecordList;
    std::shared_ptr<OderRecordList> startList;
    std::shared_ptr<OderRecordList> finishList;
    std::shared_ptr<OderRecordList> failList;
    std::shared_ptr<LocalPvpResultRecord> pvpRecord;
    std::shared_ptr<PopSpecialRecord> popSpecialRecord;
    std::shared_ptr<DotRecord> dotRecord;
    bool popGift = false;
    bool localPush = false;
    bool isTestDevice = false;

    static constexpr int64_t kDefaultBalance = 1000;
    // Cash a social-reward login takes off until the home panel gives it back with its animation.
    static constexpr int64_t kSocialRewardCash = 50;

    // What a later subsystem takes from a login answer (the interstitial counters, the home panel's award,
    // the free-coin flag): each registers its hook from its own .cpp,
    //
    //   REGISTER_LOGIN_ANSWER(Award, [](const LoginData& d) { HomeGamePanel::showAward = d.facebook_reward;
    //   });
    //
    // and JsonToUserData runs the hooks in registration order where it reads the per-user records.
    using LoginAnswerHook = void (*)(const LoginData& answer);
    // Returns true so that it can initialise a static.
    static bool RegisterLoginAnswer(LoginAnswerHook hook);
    // Where the login's analytics events go (unset: nowhere); the platform's analytics registers them.
    static inline engine::Hook<void(const std::string& token)> AdjustEvent;
    static inline engine::Hook<void(int day)> FastLoginEvent;

    // Social login, registered by its manager: the saved record's nickname (nullopt or unset: no saved
    // record) and saving a new nickname.
    static inline engine::Hook<std::optional<std::string>()> SocialNickName;
    static inline engine::Hook<void(const std::string& nickname)> SaveSocialNickName;

    // Made on first use.
    static UserData* GetInstance();
    static void ResetForTests();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    void LoadData();

    int64_t GetCoin() const { return coin; }
    int64_t GetCash() const { return cash; }
    // Save the balance, then send "Msg_CoinUpdate" / "Msg_CashUpdate" with UIChangeNow as a boxed bool.
    void SetCoin(int64_t value, bool UIChangeNow);
    void SetCash(int64_t value, bool UIChangeNow);
    // The home panel's return of the social-reward cash: cash + 50 with the counter animating; nothing when
    // no return is pending.
    void ReturnSocialReward();
    bool SocialRewardPending() const;

    const std::string& GetNation() const { return nation; }
    // Saves "nation" and sends "Msg_NationUpdate".
    void SetNation(const std::string& code);

    int GetEquipBow() const { return EquipedBowId; }
    int GetEquipArrow() const { return EquipedArrowId; }
    int GetEquipSight() const { return EquipedSightId; }
    // Save "EquipBow" / "EquipArrow" / "EquipSight" and send "EQUIP_CHANGE".
    void EquipBow(int cateId);
    void EquipArrow(int cateId);
    void EquipSight(int cateId);
    // The owned item's level row of the equipped category; when not owned (or the row is missing) an error
    // line and row 10101 / 20101 / 30101.
    BowLevel GetEquipBowData();
    ArrowLevel GetEquipArrowData();
    SightLevel GetEquipSightData();
    bool OwnItem(int cateId);
    bool HaveEquipBow(int cateId) const { return cateId == EquipedBowId; }
    bool HaveEquipSight(int cateId) const { return cateId == EquipedSightId; }
    int GetAllStar() const { return 0; }

    std::shared_ptr<engine::Texture2D> GetTexture(const std::string& id) const;
    void ClearTextureCacha() { heads.clear(); }
    std::string GetRankFBName(const std::string& userId) const;

    // Applies a login answer. False (nothing applied, an error line) for a text that is not a login answer.
    bool JsonToUserData(const std::string& text);

    // ---- Per-user records (see UserRecords.h) ----
    bool ReadPvpRecord();
    bool ReadPurchaseRecord();
    // The start, finish and fail files, each read whatever happened to the others.
    bool ReadOderRecord();
    // A record of another day is replaced by today's fresh one.
    bool ReadPopSpecialRecord();
    bool ReadDotRecord();
    // A record not read yet is not written (false, error line).
    bool WritePvpRecord();
    bool WritePurchaseRecord();
    bool WritePopSpecialRecord();
    bool WriteDotRecord();
    // Send "Msg_UploadPay" with the boxed int 0, 1 or 2, then write the file.
    bool WriteStartOderRecord();
    bool WriteFinishOderRecord();
    bool WriteFailOderRecord();
    // At most three offer pop-ups a day, in a run with a fresh login, when the server allows one.
    bool shouldPopSpecial();
    bool HavePurchaseNotComplete();

    std::optional<std::string> PvpRecordPath() const;
    std::optional<std::string> PurchaseRecordPath() const;
    std::optional<std::string> OderRecordPath(const std::string& kind) const;  // "start", "finish", "fail"
    std::optional<std::string> PopSpecialRecordPath() const;
    std::optional<std::string> DotRecordPath() const;

private:
    UserData();
    void SaveBalance(const char* key, int64_t value);
    bool WriteOderRecord(const std::shared_ptr<OderRecordList>& list, const std::string& kind,
                         int uploadKind);
    void ApplySceneDraw(int testPercent);
    void ApplyEquipment(const std::vector<std::string>& itemIds);
    static std::vector<LoginAnswerHook>& LoginAnswerHooks();
};

#define REGISTER_LOGIN_ANSWER(NAME, HOOK) \
    [[maybe_unused]] static const bool kLoginAnswerRegistered_##NAME = UserData::RegisterLoginAnswer(HOOK)
