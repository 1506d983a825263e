/*
 * Plays ads through the wrapper that the fixture builds and checks what is paid, logged, traced
 * and requested from the ad service. The tests decide when a placement is ready and how a shown ad
 * ends, so an outcome follows from the calls in the test body. A rewarded video takes the path of
 * the fixture's PlayVideo: the wanted kind is stored in the handler, the placement is made ready,
 * the video is shown, then finished. The payer registered here reports back through two file-level
 * variables, which outlive a single test and so have to be set again before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/AdsManager.h"
#include "platform/AdsManagerTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "platform/VideoRewardHandler.h"
#include "shell/MessageDefine.h"
#include "support/TraceCapture.h"

namespace {

// A kind of video as a feature registers it: the payer finds its panel or nobody.
int paid = 0;
// Set to false, this makes the payer refuse, as if the panel to be paid had been closed while the
// video ran.
bool panelOpen = true;
// Returns false without touching the counter when the panel is closed, so `paid` counts completed
// payments and not mere calls.
bool PayTestPanel() {
    if (!panelOpen) return false;
    ++paid;
    return true;
}
// This file binds the coin kind alone. The cash kind gets no payer here, which the row "a kind
// nobody registered" depends on.
REGISTER_VIDEO_REWARD(OnClickVideoCoin, PayTestPanel);

}  // namespace

TEST_F(AdsManagerTest, AFinishedVideoPaysWhatItsKindRegisteredOnce) {
    struct Case {
        const char* name;
        RewardType type;
        ShowResult result;
        bool open;
        int paidAfter;
        RewardType typeAfter;
    };
    // A finished video clears the stored kind even if the payer refuses or is missing, so the
    // reward cannot be claimed later. A skipped or failed video pays nothing and keeps the kind.
    const Case cases[] = {
        {"finished", RewardType::OnClickVideoCoin, ShowResult::Finished, true, 1, RewardType::None},
        {"skipped", RewardType::OnClickVideoCoin, ShowResult::Skipped, true, 0, RewardType::OnClickVideoCoin},
        {"failed", RewardType::OnClickVideoCoin, ShowResult::Failed, true, 0, RewardType::OnClickVideoCoin},
        {"panel closed", RewardType::OnClickVideoCoin, ShowResult::Finished, false, 0, RewardType::None},
        {"a kind nobody registered", RewardType::OnClickVideoCash, ShowResult::Finished, true, 0,
         RewardType::None},
        {"nobody asked", RewardType::None, ShowResult::Finished, true, 0, RewardType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paid = 0;
        panelOpen = c.open;
        PlayVideo(c.type, c.result);
        EXPECT_EQ(paid, c.paidAfter);
        EXPECT_EQ(Type(), c.typeAfter);
        // A second finished video pays nothing more.
        if (c.typeAfter == RewardType::None) {
            PlayVideo(RewardType::None, ShowResult::Finished);
            EXPECT_EQ(paid, c.paidAfter);
        }
        // Skipped and failed rows leave their kind in the handler; it is cleared so that nothing
        // stays pending after the row.
        ads->vrh.Get()->rewardType = RewardType::None;
    }
    // The last rows may leave the flag changed in future edits, and it is shared by the whole
    // file, so it goes back to its starting value.
    panelOpen = true;
}

TEST_F(AdsManagerTest, OnlyAFailedInterstitialLogsTheErrorWarning) {
    engine::LogCapture cap;
    AdsManager::ShowInterstitial();  // not ready: the service ends it as failed
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "The ad did not finish due to an error."));
    // The request reaches the service although the placement is not ready; the failure comes back
    // as a result, not as a refusal to ask.
    EXPECT_EQ(AdsService::ShowRequests(), std::vector<std::string>{AdsService::DefaultPlacement});

    cap.Clear();
    // This video fails as well, yet the warning count below stays at zero: the error warning
    // belongs to interstitials.
    AdsManager::ShowReweardedVideo();  // not ready either
    EXPECT_TRUE(cap.Contains("placement id is :-----video"));
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u);

    cap.Clear();
    AdsService::MakeReady(AdsService::DefaultPlacement);
    AdsManager::ShowInterstitial();
    // Skipping is the player's choice and not an error, so it must not produce the warning either.
    AdsService::Finish(ShowResult::Skipped);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AdsManagerTest, APayingPlayerIsShownNoInterstitial) {
    User()->PayUser = true;
    // The placement is made ready so that the empty request list can be put down to the paying
    // flag and not to a missing ad.
    AdsService::MakeReady(AdsService::DefaultPlacement);
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(AdsService::ShowRequests().empty());
    // Rewarded videos stay available: the player asks for them.
    AdsService::MakeReady(AdsManager::RewardedPlacementId);
    AdsManager::ShowReweardedVideo();
    EXPECT_EQ(AdsService::Showing(), "video");
}

TEST_F(AdsManagerTest, TheServiceIsStartedOnceWithTheSettings) {
    EXPECT_EQ(AdsManager::instance.Get(), ads);
    EXPECT_TRUE(AdsService::IsInitialized());
    EXPECT_EQ(AdsService::GameId(), AdsManager::kPlaceholderGameId);
    EXPECT_TRUE(AdsService::TestMode());
    EXPECT_TRUE(ads->gameObject()->survivesSceneChange());

    engine::Settings::Set("ads_game_id", "7654321");
    // Wipes the service's initialized state. If the second wrapper started the service again,
    // IsInitialized would turn true after the next frame.
    AdsService::Reset();
    AdsManager* second = AdsManager::Build();
    Frame();
    EXPECT_EQ(AdsManager::instance.Get(), ads);
    EXPECT_FALSE(AdsService::IsInitialized());
    (void)second;
}

TEST_F(AdsManagerTest, VideoStatusFollowsTheRewardedPlacement) {
    EXPECT_FALSE(AdsManager::videoStatus());
    AdsService::MakeReady("video");
    EXPECT_TRUE(AdsManager::videoStatus());
    // PlayVideo makes the placement ready once more and then uses it up, so the status drops back
    // to false.
    PlayVideo(RewardType::None, ShowResult::Finished);
    EXPECT_FALSE(AdsManager::videoStatus());
}

TEST_F(AdsManagerTest, TheBannerShowsOnceItsPlacementIsReady) {
    ads->StartCoroutine(ads->ShowBannerWhenReady());
    // Four frames of 0.25 make one second of waiting without a banner. Once the placement is
    // ready, half a second is enough for the coroutine to notice.
    Frames(4, 0.25f);
    EXPECT_TRUE(AdsService::Banners().empty());
    AdsService::MakeReady("bannerPlacement");
    Frames(2, 0.25f);
    EXPECT_EQ(AdsService::Banners(), std::vector<std::string>{"bannerPlacement"});
    // Two further seconds must not add a second banner, so the coroutine has to stop after showing
    // one.
    Frames(8, 0.25f);
    EXPECT_EQ(AdsService::Banners().size(), 1u);
}

TEST_F(AdsManagerTest, ThePlayerSeesInTheTraceWhichAdCameUpAndHowItEnded) {
    TraceCapture trace;
    PlayVideo(RewardType::None, ShowResult::Skipped);
    AdsManager::ShowReweardedVideo();  // watched already: no longer ready
    AdsService::MakeReady(AdsService::DefaultPlacement);
    AdsManager::ShowInterstitial();
    AdsService::Finish(ShowResult::Finished);
    // The video that was not ready still leaves a show line followed by "Failed". An interstitial
    // has an extra line of its own ahead of the service's show line.
    EXPECT_EQ(trace.Starting("ad "), (std::vector<std::string>{
                                         "ad show video",
                                         "ad finish Skipped",
                                         "ad show video",
                                         "ad finish Failed",
                                         "ad interstitial defaultPlacement",
                                         "ad show defaultPlacement",
                                         "ad finish Finished",
                                     }));
}
