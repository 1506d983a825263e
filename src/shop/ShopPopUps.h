#pragma once
// The pop-ups the shop's purchases show: the tips and the item pop-up (the "+N" currency pop-up is AddCurrencyWindow::Pop). Each is
// shown by window id; the texts are given already translated.
#include <functional>
#include <string>

#include "rewards/AddCurrencyWindow.h"

// One-button tip; `onButton` runs after it has closed on its button.
void ShowSingleTip(const std::string& content, const std::string& button, std::function<void()> onButton = {});
// Two-button question; the action of the pressed button runs after it has closed.
void ShowDoubleTip(const std::string& content, const std::string& left, const std::string& right,
                   std::function<void()> onLeft, std::function<void()> onRight);
// The item pop-up of one equipment item (window GetItem), which sends "Msg_RewardAnimOver" when it has
// closed. False when the game has no item pop-up: the caller goes on at once.
bool ShowItemPopUp(int item_id, int count);
