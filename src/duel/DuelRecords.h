#pragma once
// Duel records used outside the duel: the arena list and the challenge history.
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "data/NetBaseData.h"
#include "engine/Json.h"

struct EntryCondom : NetBaseData {
    std::vector<EntryData> data;
};
JSON_RECORD_DERIVED(EntryCondom, NetBaseData, data)

struct ChallengeRecordWrapper : NetBaseData {};
