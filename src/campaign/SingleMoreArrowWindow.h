#pragma once
// The one-more-arrow offer of a campaign level that ran out of arrows with no task done (window
// SingleMoreArrow = 62). Without the arrow the level ends in the lose window.
#include "campaign/MoreArrowWindow.h"

class SingleMoreArrowWindow : public MoreArrowWindow {
public:
    static constexpr const char* kVideoPos = "singlelose";

protected:
    const char* VideoPos() const override { return kVideoPos; }
    void PrepareEnter() override;
    void EndWithoutArrow() override;
    bool LogsPurchase() const override { return true; }
};
