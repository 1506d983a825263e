#pragma once
// The interstitial rules' daily counters and their per-user file "/op_" + user id + ".txt".
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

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

class InterstitialController {
public:
    static inline const std::string JoinArena = "join_arena";
    static inline const std::string SingleGame = "single_game";
    static inline const std::string PageSwitch = "page_switch";
    // The day's counters; null until read at a login.
    static inline std::shared_ptr<LocalOperationData> OpData;

    // Loads the counters of the logged-in user (another day's are reset); does not write. A missing file
    // gives fresh counters; a damaged one fresh counters, a log line and false.
    static bool ReadRecord();
    static bool WriteRecord();
    // Resets the counters on a new day, then writes them.
    static bool ReFresh();
    static void ResetForTests() { OpData.reset(); }
};
