#pragma once
// The chest reveal every chest flow shows after a server call granted a chest (the Waiting block is the
// caller's WaitingHold, the Retry / Cancel question and the refusal tip are the tip windows' own openers).
#include <functional>
#include <string>

#include "rewards/OpenBoxReward.h"

namespace ChestPopups {

// OpenBox (48), loaded at once, with the chest kind and what it held.
void Reveal(int box, const OpenBoxReward& reward);

}  // namespace ChestPopups
