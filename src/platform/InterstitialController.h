#pragma once
// The interstitial rules, their daily counters and the counters' per-user file "/op_" + user id + ".txt".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Hook.h"
#include "engine/Json.h"
#include "platform/PlatformRecords.h"

struct LocalOperationData {
    std::string date;                   // Unix seconds of the last reset
    std::vector<int> joinPvpRecord;     // arena joins by arena id - 1; six entries
    int singleRecord = 0;               // campaign levels started
    std::vector<int> pageSwitchRecord;  // home page switches by switch id; six entries
    int interstitialCount = 0;
    int rewardCount = 0;

    static constexpr size_t kSlots = 6;
    // Counters reset now.
    static LocalOperationData Fresh();
    // The reset day (local year and day of the year) is today's; false for an unreadable date.
    bool IsToday() const;
    bool IsWellFormed() const;
};
JSON_RECORD(LocalOperationData, date, joinPvpRecord, singleRecord, pageSwitchRecord, interstitialCount,
            rewardCount)

// The interstitial rules: per country, whether an interstitial is due after joining an arena, starting a
// campaign level or switching home pages, from the day's counters and the ad configuration. The decision
// is negative on every path, so the counters only count.
class InterstitialController {
public:
    static inline bool _started = false;
    static inline bool _shouldShow = false;
    static inline const std::string JoinArena = "join_arena";
    static inline const std::string SingleGame = "single_game";
    static inline const std::string PageSwitch = "page_switch";
    // The home page switch last made: 0 level map, 1 LAN duel, 2 inbox, 3 equipment, 4 rank.
    static inline int CurrentSwitchId = -1;
    // The arena (1 to 6) being joined, for the "join_arena" rules; the duel registers where it is kept.
    static inline engine::Hook<int()> CurrentArena;
    // The situation of the path in progress.
    static inline std::string CurrentBeginPath;
    // The rules of the player's country, in the configuration's order.
    static inline std::vector<InterstitialCondition> MyConditions;
    // Every rule of the ad configuration; unset until it arrives.
    static inline std::optional<std::vector<InterstitialCondition>> AllConditions;
    // The day's counters; null until read at a login.
    static inline std::shared_ptr<LocalOperationData> OpData;

    // Loads the counters of the logged-in user (another day's are reset); does not write. A missing file
    // gives fresh counters; a damaged one fresh counters, a log line and false.
    static bool ReadRecord();
    static bool WriteRecord();
    // Resets the counters on a new day, then writes them.
    static bool ReFresh();

    // Keeps the rules whose country is exactly the one the platform bridge reports.
    static void SelectCondition();
    static void Begin(const std::string& situation);
    static void End();
    // The player paid cash to open a gift chest.
    static void CostCashOpen();
    static void ResetSwitch();
    // Records an interstitial shown.
    static void Show();
    // Records a rewarded video shown.
    static void RewardVideoShown();
    static bool ShouldShowInterstitial(const std::string& situation);
    // Whether one rule passes with the day's counters.
    static bool ShouldShow(const InterstitialCondition& condition);

    static void ResetForTests();
};
