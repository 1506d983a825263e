#pragma once
// The process-wide store of the last answer received for each feature since start-up, the login answer's
// flags, the ladder unlock lists, the chests about to fly to their slots and the inbox operations.
//
// Null records and empty optionals stand for "no answer yet". Inbox operations without an inbox answer do
// nothing (and answer empty lists); ids that no mail has are ignored.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/RewardData.h"
#include "duel/DuelRecords.h"
#include "home/RankRecords.h"
#include "platform/PlatformRecords.h"
#include "rewards/RewardRecords.h"
#include "shop/ShopRecords.h"

class DataCache {
public:
    std::vector<std::string> readEmails;
    std::vector<RewardBox> newBoxes;
    int special_time = -1;
    std::vector<int> unlockFrames;
    std::vector<int> unlockHeads;
    int ladder_level = -1;
    std::string apkUrl;  // setting "update_server_url" + the download path
    std::shared_ptr<RankLevelData> rankLevelData;
    std::shared_ptr<RankLevelData> rankCheckOutData;
    std::shared_ptr<RankData> globalData;
    std::shared_ptr<RankData> nationalData;
    bool UnlockJustNow = false;
    std::shared_ptr<DailyData> dailyData;
    std::shared_ptr<LuckyWheelData> wheelData;
    std::shared_ptr<CareerData> careerData;
    std::shared_ptr<FreeBoxData> freeBoxData;
    std::shared_ptr<FreeBoxData> masterBoxData;
    std::optional<std::vector<PvpBoxData>> PVPBoxs;
    std::shared_ptr<StarInfoData> starData;
    std::shared_ptr<SpecialDataList> specialDataList;
    std::shared_ptr<HalloweenBoxList> halloweenBoxList;
    std::shared_ptr<EntryCondom> entryData;
    std::optional<std::vector<CashShopData>> cashData;
    std::optional<std::vector<ShopCardsData>> cardData;
    bool normalAnnoucementPoped = false;
    std::shared_ptr<AnnouncementData> announcementData;
    std::shared_ptr<BonusData> bonusData;
    bool bonus = false;
    std::shared_ptr<RandomGiftData> randomData;
    int unreadEmails = 0;
    std::shared_ptr<EmailListData> inboxData;
    std::shared_ptr<ChallengeRecordWrapper> challengeData;
    bool popup = false;
    bool popup_theme = false;
    bool popup_normal = false;
    bool doubleTip = false;
    bool day_active = false;
    int spinResetTime = 0;
    std::optional<LadderRule> currentRule;
    std::vector<LadderRule> rules;
    int LadderReceiveStatus = 0;
    std::string current_week;
    std::shared_ptr<AdLimitData> AdData;
    std::shared_ptr<IpData> IPData;

    static DataCache* Instance();
    static void ResetForTests();

    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // Stores the level and rules and recomputes the unlocks: heads 0..15 and frame 0, plus the head and
    // frame of every rule from 0 to `current`. -1: no current rule. A level past the rules is logged and
    // gives no current rule (the rules that exist still unlock).
    void CalLadderRule(int current, const std::vector<LadderRule>& ladderRules);
    void UnlockLadder();

    bool HaveNewBox() const { return !newBoxes.empty(); }
    bool IsInNewBox(int slotPosition) const;

    void ReadEmail(const std::string& id);
    void ClearReadEamilChache() { readEmails.clear(); }
    // Each removed mail sends "Msg_EmailDelete" with its id, before it leaves the list.
    void DeleteEmail(const std::string& id);
    void DeleteEmails(const std::vector<std::string>& ids);
    std::vector<std::string> GenarateDeletAbleEmail() const;
    std::vector<std::string> GenarateAllRewardEmail() const;
    int GenarateUnreadEmailNumber() const;

    // Take the attachments and grant them: coins and cash through UserData, equipment through GameData,
    // whose item table is then saved.
    std::vector<RewardData> GetEmailReward(const std::string& id);
    std::vector<RewardData> GetAllReward();
    std::vector<RewardData> GetAllReward(const std::vector<RewardData>& rewards);

private:
    DataCache();
    EmailCellData* FindMail(const std::string& id);
    static void Grant(const std::vector<RewardData>& rewards, bool countersJump);
};
