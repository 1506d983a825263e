#pragma once
// The rewarded video the campaign windows offer (placement "Rewarded-01"). The platform bridge answers by
// default; a test or a driver may stand in for the platform by setting the two functions.
#include "engine/Hook.h"

class CampaignVideo {
public:
    // Unset: SDKManager::IsRewardADAvailable.
    static inline engine::Hook<bool()> availability;
    // Unset: SDKManager::ShowRewardVideo.
    static inline engine::Hook<void()> player;

    static bool IsAvailable();
    static void Show();
    // Back to the platform bridge (also an engine reset hook).
    static void ResetForTests();
};
