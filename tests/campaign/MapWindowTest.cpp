/*
 * Exercises the level map: how its 240 buttons are built over many frames, what they show for the
 * stored progress, where the list scrolls, and how the map opens, closes and hands over to other
 * windows. Tests set up progress, login state and static requests before showing the map, then
 * drive it by presses, messages and passing time. The video tests add a fake video source and
 * follow an unlock from the finished video through the upload to the refreshed buttons. Since a
 * closed map may stay cached, several tests show the same window again and check that it resumes
 * correctly.
 */
#include <memory>
#include <string>

#include "CampaignTestSupport.h"
#include "campaign/LevelInfoWindow.h"
#include "campaign/MapWindow.h"
#include "campaign/SingleLevel.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"

using M = MessageDefine;

namespace {

class MapWindowTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        Build();
    }

    MapWindow* OpenMap() {
        auto* map = OpenWindow<MapWindow>(UIWindowName::Map);
        // The buttons appear over many frames, so a window that has entered may still lack some.
        // Waiting for createComplete makes the whole list available to callers.
        EXPECT_TRUE(RunUntil([&] { return map && map->createComplete; }));
        return map;
    }
    // Levels count from 1 and the list from 0, so level 7 is at index 6. A button that has not
    // been built yet makes at() throw.
    static SingleLevel* Button(MapWindow* map, int level) { return map->levels.at(level - 1); }
};

struct ButtonCase {
    int level;
    bool locked;
    bool current;
    int stars;
    bool special;
};

TEST_F(MapWindowTest, ButtonsShowLocksMarkerStarsAndSpecialPicturesOfTheProgress) {
    MapWindow* map = OpenMap();
    ASSERT_EQ(map->levels.size(), 240u);
    EXPECT_EQ(map->newestLevel, 6);
    // Levels 1 to 5 are open with 3, 2, 1, 0 and 3 stars, 6 is the newest and carries the marker,
    // and 7 onwards are locked. Level 4 shows that an open level may have no stars. The special
    // picture depends on the level, not on its lock: 5 has it while open, 10 and 240 while locked.
    const ButtonCase cases[] = {
        {1, false, false, 3, false}, {2, false, false, 2, false}, {3, false, false, 1, false},
        {4, false, false, 0, false}, {5, false, false, 3, true},  {6, false, true, 0, false},
        {7, true, false, 0, false},  {10, true, false, 0, true},  {240, true, false, 0, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SingleLevel* b = Button(map, c.level);
        EXPECT_EQ(b->Level, c.level);
        EXPECT_EQ(b->gameObject()->name(), "level_" + std::to_string(c.level));
        EXPECT_EQ(b->levelTxt->text(), std::to_string(c.level));
        EXPECT_EQ(b->locked->activeSelf(), c.locked);
        EXPECT_FALSE(b->videoLocked->activeSelf());  // logged out: no video offer
        EXPECT_EQ(b->current->activeSelf(), c.current);
        EXPECT_EQ(b->star1->activeSelf(), c.stars >= 1);
        EXPECT_EQ(b->star2->activeSelf(), c.stars >= 2);
        EXPECT_EQ(b->star3->activeSelf(), c.stars >= 3);
        // Whether the sprite is the special one is compared with the expected flag, so ordinary
        // buttons are checked as well. The three pictures must agree even on covers that are
        // hidden.
        EXPECT_EQ(b->self->sprite() == b->special, c.special);
        EXPECT_EQ(b->lockImg->sprite() == b->special, c.special);
        EXPECT_EQ(b->videoImg->sprite() == b->special, c.special);
    }
}

TEST_F(MapWindowTest, TheLastLevelShowsItsStarsEvenWhileItIsTheNewest) {
    // The newest level stands before the exclamation mark, and pairs of level and stars follow it.
    // Level 240 is thus the newest and has 2 stars, which it must show instead of the marker.
    ASSERT_TRUE(GameData::GetInstance()->ConvertStringToLevels("240!1,3;239,1;240,2"));
    MapWindow* map = OpenMap();
    SingleLevel* last = Button(map, 240);
    EXPECT_FALSE(last->current->activeSelf());
    EXPECT_TRUE(last->star2->activeSelf());
    EXPECT_FALSE(last->star3->activeSelf());
    EXPECT_TRUE(Button(map, 239)->star1->activeSelf());
}

TEST_F(MapWindowTest, ButtonsAreMadeOneInTheFirstFrameThenEightPerFrame) {
    // OpenMap would wait for the finished list, so the window is shown directly to catch the first
    // button.
    ui()->Show(UIWindowName::Map, false);
    auto* map = Win<MapWindow>(UIWindowName::Map);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !map->levels.empty(); }));
    EXPECT_EQ(map->levels.size(), 1u);
    Frame();
    EXPECT_EQ(map->levels.size(), 9u);
    // Starts at 1 because the Frame above, which brought the list to 9, is already counted.
    int frames = 1;
    // The limit of 100 keeps a build that never completes from hanging the test.
    while (!map->createComplete && frames < 100) {
        Frame();
        ++frames;
    }
    // After the first button 239 remain. At 8 per frame, 29 frames bring the list to 1 + 232 =
    // 233, and the 30th adds the last 7.
    EXPECT_EQ(frames, 30);  // 31 frames in all
    EXPECT_EQ(map->levels.size(), 240u);
}

TEST_F(MapWindowTest, FirstOpeningScrollsToTheNewestLevelAndLaterOpeningsKeepAPositionThatStillShowsIt) {
    MapWindow* map = OpenMap();
    const float H = map->root->rect().height;
    const float V = map->scroll->rectTransform()->rect().height;
    auto* newest = dynamic_cast<engine::RectTransform*>(Button(map, 6)->transform());
    // H - V is the distance the list can scroll, and the result is a share of it, with 1 at the
    // top. For example, with H - V = 1000 and y = -400 the position is (1000 - 400 + 100) / 1000 =
    // 0.7.
    const float expected = (H - V + newest->anchoredPosition().y + 100) / (H - V);
    EXPECT_NEAR(MapWindow::verPos, expected, 1e-5f);
    // The static verPos is checked at once, the scroll view itself only after one more frame.
    Frame();
    EXPECT_NEAR(map->scroll->verticalNormalizedPosition(), expected, 1e-4f);

    // A position a little higher still shows level 6 and is kept; one far down no longer does, and the map
    // comes back to the newest level.
    const float stillShows = expected + 200.0f / (H - V);
    // The map is closed at position left and must reopen at position shown. With the same example
    // numbers, 200 units higher is 0.9 and is kept, whereas 0.5 is replaced by 0.7.
    struct Case {
        float left;
        float shown;
    };
    for (const Case& c : {Case{stillShows, stillShows}, Case{0.5f, expected}}) {
        SCOPED_TRACE(c.left);
        map->scroll->SetVerticalNormalizedPosition(c.left);
        Frame();
        ui()->Close(UIWindowName::Map);
        ASSERT_TRUE(Gone(UIWindowName::Map));
        // Closing stores the scroll position as it is, even one that hides the newest level. The
        // correction comes with the next opening.
        EXPECT_NEAR(MapWindow::verPos, c.left, 1e-4f);

        MapWindow* again = OpenMap();
        EXPECT_EQ(again, map);  // the cached window
        EXPECT_EQ(again->levels.size(), 240u);
        Frame();
        EXPECT_NEAR(again->scroll->verticalNormalizedPosition(), c.shown, 1e-4f);
        EXPECT_TRUE(again->NewestLevelInView(again->scroll->verticalNormalizedPosition()));
    }
}

TEST_F(MapWindowTest, AMapClosedDuringItsBuildCompletesTheListWhenShownAgain) {
    ui()->Show(UIWindowName::Map, false);
    auto* map = Win<MapWindow>(UIWindowName::Map);
    // 17 is the first button plus two batches of 8, so the map is closed well inside its build.
    ASSERT_TRUE(RunUntil([&] { return map->levels.size() >= 17; }));
    ui()->Close(UIWindowName::Map, false, false);
    const size_t built = map->levels.size();
    Frames(3);
    EXPECT_EQ(map->levels.size(), built);  // the build stopped with the window
    EXPECT_LT(built, 240u);

    OpenMap();
    ASSERT_EQ(map->levels.size(), 240u);
    // Checking the levels one by one shows that the resumed build left no gap and repeated no
    // level where the first one stopped.
    for (int level = 1; level <= 240; ++level) ASSERT_EQ(Button(map, level)->Level, level);
    // The list alone would not reveal buttons left under the root by the interrupted build, so the
    // children are counted too.
    EXPECT_EQ(map->root->childCount(), 240);
}

TEST_F(MapWindowTest, TappingAnUnlockedLevelOpensItsInfoWindowAndALockedOneDoesNothing) {
    MapWindow* map = OpenMap();
    Press(map, "level_7");
    // Gives a wrongly opened window some frames to appear. The player is logged out here, so level
    // 7 has a plain lock and no video offer.
    Frames(5);
    EXPECT_FALSE(Showing(UIWindowName::LevelInfo));

    Press(map, "level_3");
    ASSERT_TRUE(Entered(UIWindowName::LevelInfo));
    EXPECT_EQ(Win<LevelInfoWindow>(UIWindowName::LevelInfo)->Level, 3);
}

TEST_F(MapWindowTest, TheMapOpensTheLevelItWasAskedForOnceAndTheRequestIsCleared) {
    // Level 12 lies beyond the newest level, 6. A request made through GotoLevel opens the info
    // window all the same, although tapping a locked button does not.
    MapWindow::GotoLevel = 12;
    OpenMap();
    ASSERT_TRUE(Entered(UIWindowName::LevelInfo));
    auto* info = Win<LevelInfoWindow>(UIWindowName::LevelInfo);
    EXPECT_EQ(info->Level, 12);
    EXPECT_EQ(MapWindow::GotoLevel, 0);
    EXPECT_EQ(TextOf(info, "level"), engine::LocalizationManager::GetTranslation("LEVEL") + " 12");
}

// ---------------------------------------------------------------- video unlock

class MapVideoTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        HttpNetWork::isLogin = true;
        // Both hooks capture this test, so a test can switch readiness through videoReady and
        // count the videos asked for without one being played.
        CampaignVideo::availability.Register([this] { return videoReady; });
        CampaignVideo::player.Register([this] { ++videosShown; });
    }
    bool videoReady = true;
    int videosShown = 0;
};

TEST_F(MapVideoTest, TheLevelAfterTheNewestOffersTheVideoWhenTheMapMayOffer) {
    UserData::GetInstance()->map_ad = true;
    MapWindow* map = OpenMap();
    EXPECT_TRUE(Button(map, 7)->videoLocked->activeSelf());
    EXPECT_FALSE(Button(map, 7)->locked->activeSelf());
    EXPECT_TRUE(Button(map, 8)->locked->activeSelf());
    EXPECT_FALSE(Button(map, 8)->videoLocked->activeSelf());
}

TEST_F(MapVideoTest, WithoutTheMapOfferTheVideoCoverAppearsWithinFiveSecondsOfAVideoBeingReady) {
    UserData::GetInstance()->map_ad = false;
    videoReady = false;
    MapWindow* map = OpenMap();
    SingleLevel* next = Button(map, 7);
    EXPECT_TRUE(next->locked->activeSelf());
    // The video becomes ready only after the map is open with a plain lock, so the map has to
    // notice the change by itself. The checks after 4.5 s and 5.5 s bracket its five-second
    // interval.
    videoReady = true;
    engine::Engine::RunFor(4.5f);
    EXPECT_FALSE(next->videoLocked->activeSelf());
    engine::Engine::RunFor(1.0f);
    EXPECT_TRUE(next->videoLocked->activeSelf());
    EXPECT_FALSE(next->locked->activeSelf());
}

TEST_F(MapVideoTest, TappingTheVideoCoverAsksForTheUnlockVideo) {
    MapWindow* map = OpenMap();
    Press(map, "level_7");
    EXPECT_EQ(videosShown, 1);
    // The tag names the place that asked for the video. When a video ends, the map uses it to tell
    // its own videos from those of other places.
    EXPECT_EQ(SDKManager::videoPos, "unlockLevel");
    EXPECT_FALSE(Showing(UIWindowName::LevelInfo));
}

// Describes how the wait for the upload ends. With both flags false nothing happens and only the
// time limit can end it.
struct UnlockEnd {
    const char* name;
    bool answer;  // the upload is answered
    bool logout;  // the player is logged out while waiting
};

TEST_F(MapVideoTest, AFinishedVideoUnlocksTheNextLevelAndTheWaitingWindowAlwaysEnds) {
    const UnlockEnd cases[] = {
        {"answered", true, false},
        {"logged out", false, true},
        {"no answer", false, false},
    };
    for (const UnlockEnd& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass unlocked level 7 and may have logged the player out, so progress and
        // login are put back before the map is opened.
        ASSERT_TRUE(GameData::GetInstance()->ConvertStringToLevels(kProgress));
        HttpNetWork::isLogin = true;
        MapWindow* map = OpenMap();
        Heard& uploads = Listen(M::Msg_UploadLevel);
        // Uploads are compared with this starting count, so a pass checks only the one it caused
        // itself.
        const int before = uploads.count;
        SDKManager::videoPos = "unlockLevel";
        Send(M::Msg_VideoOver, true);
        // The level is unlocked on the device as soon as the video ends. Until the upload is
        // settled, justVideo stays true and the waiting window covers the map.
        EXPECT_TRUE(map->justVideo);
        EXPECT_TRUE(GameData::GetInstance()->IsLevelUnlock(7));
        EXPECT_EQ(GameData::GetNewstLevel(), 7);
        EXPECT_EQ(uploads.count, before + 1);
        ASSERT_TRUE(Entered(UIWindowName::Waiting));

        if (c.answer) Send(M::Msg_UploadLevelComplete, true);
        if (c.logout) HttpNetWork::isLogin = false;
        engine::Engine::RunFor(1.0f);
        // With neither an answer nor a logout, the wait must outlast the first second and end only
        // once the full upload time has gone by.
        if (!c.answer && !c.logout) {
            EXPECT_TRUE(map->justVideo);
            EXPECT_TRUE(Showing(UIWindowName::Waiting));
            engine::Engine::RunFor(MapWindow::UploadWaitSeconds());
        }
        ASSERT_TRUE(Gone(UIWindowName::Waiting));
        EXPECT_FALSE(map->justVideo);
        EXPECT_EQ(map->newestLevel, 7);
        EXPECT_FALSE(Button(map, 6)->current->activeSelf());
        EXPECT_TRUE(Button(map, 7)->current->activeSelf());
        EXPECT_FALSE(Button(map, 7)->locked->activeSelf());
        // Level 8 is now the one after the newest, so it may carry the video cover or the plain
        // lock, depending on whether the offer has already been made. Either one is accepted.
        EXPECT_TRUE(Button(map, 8)->locked->activeSelf() || Button(map, 8)->videoLocked->activeSelf());

        // Closing makes the next pass go through a fresh showing, and ForgetMessages drops what
        // this pass recorded.
        ui()->Close(UIWindowName::Map, false, false);
        ASSERT_TRUE(Gone(UIWindowName::Map));
        ForgetMessages();
    }
}

TEST_F(MapVideoTest, VideoEndsOfOtherPlacesOrLeftEarlyUnlockNothing) {
    OpenMap();
    struct {
        const char* pos;
        bool completed;
    } cases[] = {{"singlelose", true}, {"unlockLevel", false}};
    for (const auto& c : cases) {
        SDKManager::videoPos = c.pos;
        Send(M::Msg_VideoOver, c.completed);
        EXPECT_FALSE(GameData::GetInstance()->IsLevelUnlock(7)) << c.pos;
        EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Waiting)) << c.pos;
    }
}

TEST_F(MapVideoTest, UnlockingTheLastLevelByVideoRefreshesItsButtonsAndNothingUnlocksPastIt) {
    // Progress starts at 239, so this unlock reaches the end of the list. Level 240 then has
    // neither lock nor marker, as the last level goes without a marker even when it is the newest.
    ASSERT_TRUE(GameData::GetInstance()->ConvertStringToLevels("239!1,3;239,0"));
    MapWindow* map = OpenMap();
    SDKManager::videoPos = "unlockLevel";
    Send(M::Msg_VideoOver, true);
    Send(M::Msg_UploadLevelComplete, true);
    EXPECT_EQ(map->newestLevel, 240);
    EXPECT_EQ(GameData::GetNewstLevel(), 240);
    EXPECT_FALSE(Button(map, 239)->current->activeSelf());
    EXPECT_FALSE(Button(map, 240)->locked->activeSelf());
    EXPECT_FALSE(Button(map, 240)->current->activeSelf());

    // A further finished video of the same tag unlocks nothing.
    Send(M::Msg_VideoOver, true);
    // False straight after the message: with no level left to unlock, no wait for an upload
    // begins.
    EXPECT_FALSE(map->justVideo);
    EXPECT_FALSE(GameData::GetInstance()->IsLevelUnlock(241));
    EXPECT_EQ(GameData::GetNewstLevel(), 240);
}

// ---------------------------------------------------------------- answers, retries, leaving

TEST_F(MapWindowTest, LevelAnswerFailuresAreRetriedEachSecondWhileLoggedInAndNotAfterClosing) {
    HttpNetWork::isLogin = true;
    // Without the server's levels the map has to ask first, which is why its list is still empty
    // after it has entered.
    GameData::GetInstance()->GetServerNormalLevel = false;
    Heard& asks = Listen(M::Msg_RequestLevelInfo);
    Heard& starAsks = Listen(M::Msg_RequestStarInfo);
    ui()->Show(UIWindowName::Map, false);
    ASSERT_TRUE(Entered(UIWindowName::Map));
    auto* map = Win<MapWindow>(UIWindowName::Map);
    EXPECT_EQ(asks.count, 1);
    EXPECT_EQ(starAsks.count, 1);
    EXPECT_TRUE(map->levels.empty());

    Send(M::Msg_RequestLevelInfoComplete, false);
    Send(M::Msg_RequestStarInfoComplete, false);
    // Just over the one-second retry delay, so exactly one repeat of each request is due.
    engine::Engine::RunFor(1.1f);
    EXPECT_EQ(asks.count, 2);
    EXPECT_EQ(starAsks.count, 2);

    // Closed with retries pending: none is sent for the closed map.
    Send(M::Msg_RequestLevelInfoComplete, false);
    Send(M::Msg_RequestStarInfoComplete, false);
    ui()->Close(UIWindowName::Map, false, false);
    // Long enough for several retries, so unchanged counts show that closing cancelled the pending
    // ones.
    engine::Engine::RunFor(3.0f);
    EXPECT_EQ(asks.count, 2);
    EXPECT_EQ(starAsks.count, 2);
}

TEST_F(MapWindowTest, AnswersThatKeepFailingAreAskedAFewTimesThenTheMapShowsTheDevicesProgress) {
    HttpNetWork::isLogin = true;
    GameData::GetInstance()->GetServerNormalLevel = false;
    Heard& asks = Listen(M::Msg_RequestLevelInfo);
    Heard& starAsks = Listen(M::Msg_RequestStarInfo);
    ui()->Show(UIWindowName::Map, false);
    ASSERT_TRUE(Entered(UIWindowName::Map));
    auto* map = Win<MapWindow>(UIWindowName::Map);
    for (int i = 0; i < 20; ++i) {
        // A failure is sent only if request number i + 1 has gone out, so no request is answered
        // twice. Once the map stops asking, the remaining passes just let time go by.
        if (asks.count > i) Send(M::Msg_RequestLevelInfoComplete, false);
        if (starAsks.count > i) Send(M::Msg_RequestStarInfoComplete, false);
        engine::Engine::RunFor(1.1f);
    }
    // The first request plus its retries. The level and star requests have separate counts, and
    // each gets the full number.
    EXPECT_EQ(asks.count, 1 + MapWindow::kAnswerRetries);
    EXPECT_EQ(starAsks.count, 1 + MapWindow::kAnswerRetries);
    ASSERT_TRUE(RunUntil([&] { return map->createComplete; }));
    EXPECT_EQ(map->levels.size(), 240u);
}

TEST_F(MapWindowTest, LoggedOutLevelAnswerFailureBuildsTheMapFromTheDeviceAndStopsRetrying) {
    HttpNetWork::isLogin = true;
    GameData::GetInstance()->GetServerNormalLevel = false;
    Heard& asks = Listen(M::Msg_RequestLevelInfo);
    Heard& starAsks = Listen(M::Msg_RequestStarInfo);
    ui()->Show(UIWindowName::Map, false);
    ASSERT_TRUE(Entered(UIWindowName::Map));
    auto* map = Win<MapWindow>(UIWindowName::Map);
    // The map sends its requests while logged in, and the logout comes before the answers. The
    // failures must then lead to the device's progress instead of another retry.
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestLevelInfoComplete, false);
    Send(M::Msg_RequestStarInfoComplete, false);
    engine::Engine::RunFor(3.0f);
    EXPECT_EQ(asks.count, 1);
    EXPECT_EQ(starAsks.count, 1);
    EXPECT_TRUE(map->createComplete);
    EXPECT_EQ(map->levels.size(), 240u);
}

TEST_F(MapWindowTest, ALevelAnswerDuringTheBuildDoesNotMakeASecondList) {
    HttpNetWork::isLogin = true;
    ui()->Show(UIWindowName::Map, false);
    auto* map = Win<MapWindow>(UIWindowName::Map);
    ASSERT_TRUE(RunUntil([&] { return map->levels.size() >= 9; }));
    // The answer arrives with the list partly built, when starting over would leave two sets of
    // buttons.
    Send(M::Msg_RequestLevelInfoComplete, true);
    ASSERT_TRUE(RunUntil([&] { return map->createComplete; }));
    // A whole build takes 31 frames, so 40 would let a wrongly started second one finish and show
    // in the counts.
    Frames(40);
    EXPECT_EQ(map->levels.size(), 240u);
    EXPECT_EQ(map->root->childCount(), 240);
}

TEST_F(MapWindowTest, TheShopPageClosesTheMapOncePerShowing) {
    OpenMap();
    // Another page must leave the map open; only the shop page closes it.
    Send(M::Msg_HomeShowPage, HomePageEnum::Equip);
    EXPECT_TRUE(Showing(UIWindowName::Map));
    Send(M::Msg_HomeShowPage, HomePageEnum::Shop);
    // Sent twice before the map has gone. Home must still be opened only once, which the single
    // "Home.register" confirms.
    Send(M::Msg_HomeShowPage, HomePageEnum::Shop);
    ASSERT_TRUE(Gone(UIWindowName::Map));
    ASSERT_TRUE(Entered(UIWindowName::Home));
    EXPECT_EQ(Count("Home.register"), 1);
    ui()->Close(UIWindowName::Home, false, false);
    ASSERT_TRUE(Gone(UIWindowName::Home));

    // The same cached map, shown again, hands over to the shop again.
    OpenMap();
    // The guard against a second hand-over must be reset when the map is shown again, or this
    // message would leave the cached map open.
    Send(M::Msg_HomeShowPage, HomePageEnum::Shop);
    ASSERT_TRUE(Gone(UIWindowName::Map));
    EXPECT_TRUE(Entered(UIWindowName::Home));
}

TEST_F(MapWindowTest, BackLeavesForTheMatchPageOfHome) {
    // Starts in another mode so that the check for 1 proves that opening the map sets it.
    GameShare::CurMode = 2;
    OpenMap();
    EXPECT_EQ(GameShare::CurMode, 1);
    ui()->OnBackPress();
    ASSERT_TRUE(Gone(UIWindowName::Map));
    EXPECT_TRUE(Entered(UIWindowName::Home));
}

TEST_F(MapWindowTest, TheRandomGiftIsShownOnEnteringWhenTheDayGiftIsActive) {
    // Set before the map opens, because the gift is decided on entering.
    RewardCache::Instance()->day_active = true;
    OpenMap();
    EXPECT_TRUE(Entered(UIWindowName::RandomGift));
}

}  // namespace
