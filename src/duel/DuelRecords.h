#pragma once
// Duel records used outside the duel: the unsent result, the arena list and the challenge history.
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "data/NetBaseData.h"
#include "engine/Json.h"

// A duel result the server has not accepted yet; field 0 means none is pending.
struct LocalPvpResultRecord {
    std::string user_id;
    std::string vertificationCode;
    int field = 0;  // arena id
    int round = 0;
    bool win = false;
};
JSON_RECORD(LocalPvpResultRecord, user_id, vertificationCode, field, round, win)

struct EntryCondom : NetBaseData {
    std::vector<EntryData> data;
};
JSON_RECORD_DERIVED(EntryCondom, NetBaseData, data)

struct ChallengeRecordWrapper : NetBaseData {};
