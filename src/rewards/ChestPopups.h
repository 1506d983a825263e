#pragma once
// The pop-ups every chest flow shows around a server call: the Waiting block while a call is under way, the
// Retry / Cancel question after a failed call, the one-button tip after a refusal, and the chest reveal of
// what was granted.
#include <functional>
#include <string>

#include "rewards/OpenBoxReward.h"

namespace ChestPopups {

void ShowWaiting();
void CloseWaiting();
// TipsDoubleButton (69): the error, "Retry" runs `retry` (when its owner still lives), "Cancel" nothing.
void OfferRetry(const std::string& error, std::function<void()> retry);
// TipsSingleButton (70): the error and "Continue".
void Tell(const std::string& error);
// OpenBox (48), loaded at once, with the chest kind and what it held.
void Reveal(int box, const OpenBoxReward& reward);

}  // namespace ChestPopups
