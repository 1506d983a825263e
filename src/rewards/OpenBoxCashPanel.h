#pragma once
// The big card of the cash in the chest reveal: the amount, and the cash balance counting up to the balance
// in 2 s, 0.7 s after the card shows.
#include "engine/ui/Text.h"
#include "rewards/OpenBoxBigCard.h"

class OpenBoxCashPanel : public OpenBoxBigCard {
public:
    engine::Text* nameTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::Text* totalTxt = nullptr;

    void Start() override;

private:
    void Count();
};
