#pragma once
// An advertising wrapper in the scene, and rewarded videos played to their end.
#include "platform/AdsManager.h"
#include "platform/AdsService.h"
#include "platform/PlatformTestSupport.h"

class AdsManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ads = AdsManager::Build();
        Frame();
    }
    // A rewarded video asked for by `type`, ended by the service with `result`.
    void PlayVideo(RewardType type, ShowResult result) {
        ads->vrh.Get()->rewardType = type;
        AdsService::MakeReady(AdsManager::RewardedPlacementId);
        AdsManager::ShowReweardedVideo();
        ASSERT_EQ(AdsService::Showing(), "video");
        ASSERT_TRUE(AdsService::Finish(result));
    }
    RewardType Type() const { return ads->vrh.Get()->rewardType; }

    AdsManager* ads = nullptr;
};
