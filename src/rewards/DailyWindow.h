#pragma once
// The seven-day reward panel of the bonus window (what other subsystems use of it so far): the handler of
// its rewarded video, called by the advertising wrapper on the open panel.
#include "engine/Component.h"

class DailyWindow : public engine::MonoBehaviour {
public:
    // 1: the day's reward is claimed doubled, after the platform's video "7day_double_video".
    int claimType = 0;

    void OnVideoSuccessOnClickVideo();
};
