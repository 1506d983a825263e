#pragma once
// The one-more-arrow offer of a campaign level already won (window SingleWinMoreArrow = 63). Giving up ends
// the level as a win: the result is booked and the win window shown.
#include "campaign/MoreArrowWindow.h"

class SingleWinMoreArrowWindow : public MoreArrowWindow {
public:
    static constexpr const char* kVideoPos = "singlewin";

protected:
    const char* VideoPos() const override { return kVideoPos; }
    void PrepareEnter() override;
    void BeforeGiveUp() override;
    void EndWithoutArrow() override;
};
