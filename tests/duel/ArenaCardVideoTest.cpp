// The rewarded video of an arena entry card: paid to the card that asked with the free entry of its arena
// (never the paid click), its "asked" state cleared by every video event, and the arena being joined counted
// by the interstitial rules.
#include <gtest/gtest.h>

#include <vector>

#include "duel/OneVsOneGameConfig.h"
#include "duel/SingleEntry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/AdsManagerTestSupport.h"
#include "platform/InterstitialController.h"
#include "shell/MessageDefine.h"

TEST_F(AdsManagerTest, AnArenaCardIsPaidByTheVideoItStarted) {
    struct Case {
        RewardType type;
        int arena;
    };
    for (const Case& c :
         {Case{RewardType::SingleEntryOnClickVideo1, 1}, Case{RewardType::SingleEntryOnClickVideo2, 2}}) {
        SCOPED_TRACE(c.arena);
        static std::vector<int> freeEntries;
        freeEntries.clear();
        auto swapped =
            SingleEntry::FreeEntry.Swap([](int arena, const EntryData*) { freeEntries.push_back(arena); });
        auto* card = engine::GameObject::Create("entry")->AddComponent<SingleEntry>();
        card->data.id = 7;
        SingleEntry::me = card;
        MessageLog log({MessageDefine::Msg_ClickEntryCell});
        engine::LogCapture cap;
        PlayVideo(c.type, ShowResult::Finished);
        EXPECT_EQ(freeEntries, std::vector<int>{c.arena});
        EXPECT_EQ(log.Count(MessageDefine::Msg_ClickEntryCell), 0u) << "the paid entry would take the fee";
        EXPECT_TRUE(cap.Contains("Data id Called7"));

        // The card is gone: nothing is paid.
        engine::Object::Destroy(card->gameObject());
        PlayVideo(c.type, ShowResult::Finished);
        EXPECT_EQ(freeEntries.size(), 1u);
        Frame();
    }
}

TEST_F(AdsManagerTest, EveryVideoEventClearsTheCardsAskedForVideo) {
    SDKManager* bridge = Bridge();
    for (const char* event :
         {"OnVideoShow", "OnVideoHide", "OnVideoFailToShow", "OnComplete", "OnIncomplete"}) {
        SingleEntry::clickedVideo = true;
        bridge->CallByName(event, "Rewarded-01");
        EXPECT_FALSE(SingleEntry::clickedVideo) << event;
    }
}

TEST_F(AdsManagerTest, TheArenaBeingJoinedIsTheOneTheInterstitialRulesCount) {
    ASSERT_TRUE(InterstitialController::CurrentArena.IsSet());
    OneVsOneGameConfig::pvpEntry = 4;
    EXPECT_EQ(InterstitialController::CurrentArena(), 4);
    OneVsOneGameConfig::pvpEntry = 0;
}
