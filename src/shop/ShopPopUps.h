#pragma once
// The item pop-up the shop's purchases show (the tips are TipsSingleButtonWindow::Tell and
// TipsDoubleButtonWindow::Ask, the "+N" currency pop-up is AddCurrencyWindow::Pop).
#include <functional>
#include <string>

#include "rewards/AddCurrencyWindow.h"

// The item pop-up of one equipment item (window GetItem), which sends "Msg_RewardAnimOver" when it has
// closed. False when the game has no item pop-up: the caller goes on at once.
bool ShowItemPopUp(int item_id, int count);
