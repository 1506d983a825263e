#pragma once
// Envelopes of the ladder, rank board and career answers.
#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "home/RankRecords.h"

// This week's ladder group ("rank") or last week's result ("ladder").
using RankWrapper = Envelope<RankLevelData>;

// A national or global board.
using RankCondom = Envelope<RankData>;

// The player's career record (the resource answer "career").
using CareerCondom = Envelope<CareerData>;
