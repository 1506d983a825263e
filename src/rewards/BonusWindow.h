#pragma once
// The hourly and video bonus panel of the bonus window (what other subsystems use of it so far): the
// handlers of its two rewarded videos, called by the advertising wrapper on the open panel.
#include "engine/Component.h"

class BonusWindow : public engine::MonoBehaviour {
public:
    // The video coins and the video cash are claimed under these locations.
    void OnVideoSuccessOnClickVideoCoin();
    void OnVideoSuccessOnClickVideoCash();
};
