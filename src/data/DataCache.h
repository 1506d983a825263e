#pragma once
// The process-wide store of the last answers received since start-up: the login answer's flags, the ladder
// unlock lists, the chests about to fly to their slots and the inbox with its operations, and one slot per
// subsystem for that subsystem's answers.
//
// A slot is a subsystem's own type, kept in its own folder, reached through DataCache and made on first
// use; it says what a new login forgets:
//
//   struct RankCache {
//       std::shared_ptr<RankLevelData> rankLevelData;
//       static RankCache* Instance() { return &DataCache::Instance()->Slot<RankCache>(); }
//       void ClearPerLogin() { rankLevelData = nullptr; }
//   };
//
// Null records and empty optionals stand for "no answer yet". Inbox operations without an inbox answer do
// nothing (and answer empty lists); ids that no mail has are ignored.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "data/LoginRecords.h"
#include "data/RewardData.h"

class DataCache {
public:
    std::vector<std::string> readEmails;
    std::vector<RewardBox> newBoxes;
    int special_time = -1;
    std::vector<int> unlockFrames;
    std::vector<int> unlockHeads;
    int ladder_level = -1;
    std::string apkUrl;  // setting "update_server_url" + the download path
    bool UnlockJustNow = false;
    bool normalAnnoucementPoped = false;
    int unreadEmails = 0;
    std::shared_ptr<EmailListData> inboxData;
    bool popup = false;
    bool popup_theme = false;
    bool popup_normal = false;
    bool doubleTip = false;
    int spinResetTime = 0;
    std::optional<LadderRule> currentRule;
    std::vector<LadderRule> rules;
    int LadderReceiveStatus = 0;
    std::string current_week;

    static DataCache* Instance();
    static void ResetForTests();

    // The subsystem's slot, made on first use; it lives as long as the cache.
    template <class T>
    T& Slot();

    // What a new login forgets: the inbox, the announcement shown, the chests about to fly, the level
    // progress's synchronisation, and what each slot made so far forgets (its ClearPerLogin).
    void ClearPerLoginData();
    // What a lost connection forgets besides: each slot's ClearOnLostConnection, where the slot has one.
    void ClearLostConnectionData();

    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // Stores the level and rules and recomputes the unlocks: heads 0..15 and frame 0, plus the head and
    // frame of every rule from 0 to `current`. -1: no current rule. A level past the rules is logged and
    // gives no current rule (the rules that exist still unlock).
    void CalLadderRule(int current, const std::vector<LadderRule>& ladderRules);
    void UnlockLadder();

    bool HaveNewBox() const { return !newBoxes.empty(); }
    bool IsInNewBox(int slotPosition) const;

    // The mail of that id in the inbox, or null. Rows and the mail window hold ids, not records: the list
    // moves its records when a mail leaves it.
    EmailCellData* FindMail(const std::string& id);
    void ReadEmail(const std::string& id);
    void ClearReadEamilChache() { readEmails.clear(); }
    // Each removed mail sends "Msg_EmailDelete" with its id, before it leaves the list.
    void DeleteEmail(const std::string& id);
    void DeleteEmails(const std::vector<std::string>& ids);
    std::vector<std::string> GenarateDeletAbleEmail() const;
    std::vector<std::string> GenarateAllRewardEmail() const;
    int GenarateUnreadEmailNumber() const;

    // Take the attachments and grant them: coins and cash through UserData, equipment through GameData,
    // whose item table is then saved, as one grant that settles each mail's id (MailGrantId): a mail
    // already settled on this device grants nothing again.
    std::vector<RewardData> GetEmailReward(const std::string& id);
    std::vector<RewardData> GetAllReward();
    // The same for the mails of `ids` only (those that still hold their attachment).
    std::vector<RewardData> GetAllReward(const std::vector<std::string>& ids);
    std::vector<RewardData> GetAllReward(const std::vector<RewardData>& rewards);
    // The id a mail's claim settles.
    static std::string MailGrantId(const std::string& mailId);

private:
    struct SlotEntry {
        std::type_index type;
        std::shared_ptr<void> object;
        std::function<void()> clearPerLogin;
        std::function<void()> clearOnLostConnection;
    };

    DataCache();
    static void Grant(const std::vector<RewardData>& rewards, bool countersJump,
                      const std::vector<std::string>& settles, const std::string& label);

    std::vector<SlotEntry> slots_;
};

template <class T>
T& DataCache::Slot() {
    const std::type_index type(typeid(T));
    for (const SlotEntry& entry : slots_)
        if (entry.type == type) return *static_cast<T*>(entry.object.get());
    auto object = std::make_shared<T>();
    T* slot = object.get();
    std::function<void()> lost;
    if constexpr (requires { slot->ClearOnLostConnection(); }) lost = [slot] { slot->ClearOnLostConnection(); };
    slots_.push_back({type, std::move(object), [slot] { slot->ClearPerLogin(); }, std::move(lost)});
    return *slot;
}
