#pragma once
// Duel records used outside the duel: the arena list and the challenge history.
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "data/NetBaseData.h"
#include "duel/ChallengeRecords.h"
#include "engine/Json.h"

using EntryCondom = Envelope<std::vector<EntryData>>;
