#pragma once
// The pop-ups every chest flow shows around a server call: the Waiting block while a call is under way and
// the chest reveal of what was granted (the Retry / Cancel question and the refusal tip are the tip
// windows' own openers).
#include <functional>
#include <string>

#include "rewards/OpenBoxReward.h"

namespace ChestPopups {

void ShowWaiting();
void CloseWaiting();
// OpenBox (48), loaded at once, with the chest kind and what it held.
void Reveal(int box, const OpenBoxReward& reward);

}  // namespace ChestPopups
