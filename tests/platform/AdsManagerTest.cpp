#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/AdsManager.h"
#include "platform/PlatformTestSupport.h"
#include "rewards/BonusWindow.h"
#include "rewards/DailyWindow.h"
#include "shell/MessageDefine.h"
#include "support/TraceCapture.h"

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

TEST_F(AdsManagerTest, AFinishedVideoPaysTheOpenPanelThatAskedOnce) {
    struct Case {
        const char* name;
        RewardType type;
        ShowResult result;
        bool panelOpen;
        std::string videoPosAfter;
        RewardType typeAfter;
    };
    const Case cases[] = {
        {"bonus coins", RewardType::OnClickVideoCoin, ShowResult::Finished, true, "bonus1", RewardType::None},
        {"bonus cash", RewardType::OnClickVideoCash, ShowResult::Finished, true, "bonus2", RewardType::None},
        {"daily double", RewardType::OnClickVideo, ShowResult::Finished, true, "7day_double_video",
         RewardType::None},
        {"skipped", RewardType::OnClickVideo, ShowResult::Skipped, true, "coin", RewardType::OnClickVideo},
        {"failed", RewardType::OnClickVideoCoin, ShowResult::Failed, true, "coin",
         RewardType::OnClickVideoCoin},
        {"panel closed", RewardType::OnClickVideoCoin, ShowResult::Finished, false, "coin", RewardType::None},
        {"nobody asked", RewardType::None, ShowResult::Finished, true, "coin", RewardType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDKManager::videoPos = "coin";
        engine::GameObject* window = engine::GameObject::Create("AllBonusWindow");
        auto* bonus = window->AddComponent<BonusWindow>();
        auto* daily = window->AddComponent<DailyWindow>();
        window->SetActive(c.panelOpen);
        PlayVideo(c.type, c.result);
        EXPECT_EQ(SDKManager::videoPos, c.videoPosAfter);
        EXPECT_EQ(Type(), c.typeAfter);
        EXPECT_EQ(daily->claimType, c.videoPosAfter == "7day_double_video" ? 1 : 0);

        // A second finished video pays nothing more.
        SDKManager::videoPos = "coin";
        if (c.typeAfter == RewardType::None) {
            PlayVideo(RewardType::None, ShowResult::Finished);
            EXPECT_EQ(SDKManager::videoPos, "coin");
        }
        (void)bonus;
        engine::Object::DestroyImmediate(window);
    }
}

TEST_F(AdsManagerTest, AnArenaCardIsPaidByTheVideoItStarted) {
    struct Case {
        RewardType type;
        int arena;
    };
    for (const Case& c :
         {Case{RewardType::SingleEntryOnClickVideo1, 1}, Case{RewardType::SingleEntryOnClickVideo2, 2}}) {
        SCOPED_TRACE(c.arena);
        auto* card = engine::GameObject::Create("entry")->AddComponent<SingleEntry>();
        card->data.id = 7;
        SingleEntry::me = card;
        MessageLog log({MessageDefine::Msg_ClickEntryCell});
        engine::LogCapture cap;
        PlayVideo(c.type, ShowResult::Finished);
        EXPECT_EQ(log.Payloads<int>(MessageDefine::Msg_ClickEntryCell), std::vector<int>{c.arena});
        EXPECT_TRUE(cap.Contains("Data id Called7"));

        // The card is gone: nothing is paid.
        engine::Object::Destroy(card->gameObject());
        PlayVideo(c.type, ShowResult::Finished);
        EXPECT_EQ(log.Count(MessageDefine::Msg_ClickEntryCell), 1u);
        Frame();
    }
}

TEST_F(AdsManagerTest, OnlyAFailedInterstitialLogsTheErrorWarning) {
    engine::LogCapture cap;
    AdsManager::ShowInterstitial();  // not ready: the service ends it as failed
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "The ad did not finish due to an error."));
    EXPECT_EQ(AdsService::ShowRequests(), std::vector<std::string>{AdsService::DefaultPlacement});

    cap.Clear();
    AdsManager::ShowReweardedVideo();  // not ready either
    EXPECT_TRUE(cap.Contains("placement id is :-----video"));
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u);

    cap.Clear();
    AdsService::MakeReady(AdsService::DefaultPlacement);
    AdsManager::ShowInterstitial();
    AdsService::Finish(ShowResult::Skipped);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AdsManagerTest, APayingPlayerIsShownNoInterstitial) {
    User()->PayUser = true;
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
    PlayVideo(RewardType::None, ShowResult::Finished);
    EXPECT_FALSE(AdsManager::videoStatus());
}

TEST_F(AdsManagerTest, TheBannerShowsOnceItsPlacementIsReady) {
    ads->StartCoroutine(ads->ShowBannerWhenReady());
    Frames(4, 0.25f);
    EXPECT_TRUE(AdsService::Banners().empty());
    AdsService::MakeReady("bannerPlacement");
    Frames(2, 0.25f);
    EXPECT_EQ(AdsService::Banners(), std::vector<std::string>{"bannerPlacement"});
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
