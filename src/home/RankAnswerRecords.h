#pragma once
// Envelopes of the ladder and rank board answers.
#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "home/RankRecords.h"

// This week's ladder group ("rank") or last week's result ("ladder").
struct RankWrapper : NetBaseData {
    RankLevelData data;
};
JSON_RECORD_DERIVED(RankWrapper, NetBaseData, data)

// A national or global board.
struct RankCondom : NetBaseData {
    RankData data;
};
JSON_RECORD_DERIVED(RankCondom, NetBaseData, data)
