#pragma once
// The confirmation of a paid career reset (window ResetSure = 55): the price the reset charges in cash,
// Cancel and Continue (see PaidSureWindow).
#include <functional>

#include "home/PaidSureWindow.h"

class ResetSureWindow : public PaidSureWindow {
public:
    // Shows the confirmation with the price that a reset charges.
    static void Ask(int priceCash, std::function<void()> onContinue);

protected:
    int Price() const override { return price_; }

private:
    int price_ = 0;
};
