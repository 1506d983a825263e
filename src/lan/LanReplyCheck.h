#pragma once
// What a phone accepts from the host of its LAN room. The host is another phone on the network, so
// everything its replies carry is checked before the duel state takes it: set and shot numbers inside the
// match, four sets of two arrows, shots a bow can make, a card with a seat, a target template name of this
// game (never a path), an arena this game has and set conditions with finite numbers. A reply that fails
// is treated like one that never came; the phone asks again at its usual rhythm.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duel/OneVsOneGameConfig.h"
#include "lan/LanRecords.h"

namespace LanReplyCheck {

// A /game reply's counters and both seats' shots.
bool PlayerDataOk(const PlayerData& data);
// A card the host passes on (the opponent's): a seat of 1 or 2 and gear ids of the right kinds.
bool CardOk(const SinglePlayerData& card);
// The start of the match from the ready answer: target, four set conditions, the opponent's card, a
// first seat of 1 or 2.
bool RoomStatusOk(const RoomStatus& status);
// A target template name of this game: "Target_" and letters, digits or underscores.
bool TargetNameOk(const std::string& name);
// The room answer: a player count of 0 to 2 and, when there is one, a sound card.
bool RoomInfoOk(const RoomInfo& info);

// A seat's shots as the duel state keeps them (an unset shot stays empty).
OneVsOneGameConfig::Grades ToGrades(const std::vector<std::vector<std::optional<OneShotData>>>& score);

}  // namespace LanReplyCheck
