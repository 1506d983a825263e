#pragma once
// Remembers who asked for the rewarded video now playing, so that the advertising wrapper pays the right
// window when the video has been watched to the end. A window sets rewardType just before it asks.
#include "engine/Component.h"

enum class RewardType {
    None = 0,
    OnClickSingleVideo = 1,        // level win window
    OnClickVideo = 2,              // daily reward panel
    OnClickVideoCoin = 3,          // bonus panel, coins
    OnClickVideoCash = 4,          // bonus panel, cash
    SingleEntryOnClickVideo1 = 5,  // arena entry card 1
    SingleEntryOnClickVideo2 = 6,  // arena entry card 2
};

class VideoRewardHandler : public engine::MonoBehaviour {
public:
    RewardType rewardType = RewardType::None;

    // Its object survives scene loads from its first frame on.
    void Start() override;
};
