#pragma once
// The confirmation of a paid nation change (window ChangeNationSure = 13): the price in cash, Cancel and
// Continue (see PaidSureWindow); the opener sets OnClickContinueButton in the Show callback.
#include "home/PaidSureWindow.h"

class ChangeNationSureWindow : public PaidSureWindow {
protected:
    int Price() const override;
};
