// Campaign levels played end to end with injected touches, through the real windows.
#include <cstdint>
#include <memory>

#include "CampaignLevelSupport.h"
#include "campaign/LobbyStandIn.h"
#include "campaign/SingleGameWindow.h"
#include "campaign/SingleLoseWindow.h"
#include "campaign/SingleMoreArrowWindow.h"
#include "campaign/SingleWinWindow.h"
#include "engine/Camera.h"
#include "engine/PlayerPrefs.h"
#include "gameplay/FollowTarget.h"
#include "shell/TipsSingleButtonWindow.h"

namespace {

// Plays whole levels: PlayLevel enters one, ShootOut uses up its arrows, and EndedIn waits for the
// result window. What happened is then read from the rules, the saved level data and the windows.
class CampaignLevelTest : public LevelPlayTest {
protected:
    // Shoots until the level stops offering arrows; the number of arrows shot.
    int ShootOut(engine::Vector2 drag = {}) {
        int arrows = 0;
        // Level() turns null once the level's controller has gone, which ends the loop as well.
        // The limit of 10 keeps a level that goes on granting arrows from looping without end.
        while (Level() && Rules().CanShoot() && arrows < 10) {
            EXPECT_TRUE(ShootLevel(drag)) << "arrow " << arrows + 1;
            ++arrows;
        }
        return arrows;
    }
    // The level ended in exactly this one of the three result windows.
    static void EndedIn(UIWindowName id) {
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_TRUE(StepUntil([id] { return Entered(id); })) << ToString(id);
        for (UIWindowName other :
             {UIWindowName::SingleWin, UIWindowName::SingleMoreArrow, UIWindowName::SingleLose}) {
            if (other == id) continue;
            EXPECT_FALSE(Showing(other)) << ToString(other);
        }
    }
    static engine::GameObject* MenuController() {
        // Gives null while another mode's controller is current, so tests can step frames until
        // the menu has taken over.
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go && go->GetComponent<LobbyStandIn>() ? go : nullptr;
    }
};

TEST_F(CampaignLevelTest, LevelOneShotStraightIsWonWithThreeStarsAndOpensLevelTwo) {
    HttpNetWork::isLogin = true;
    // Each straight arrow scores 11 and the score task asks for 25: two arrows make 22, which is
    // short, and the third makes 33 and ends the level with two of the five arrows unused.
    PlayLevel(1);
    // All three tasks are done by the third X, with arrows left.
    EXPECT_EQ(ShootOut(), 3);
    EndedIn(UIWindowName::SingleWin);
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
    EXPECT_EQ(Rules().CurData.Star, 3);
    EXPECT_EQ(GameData::GetInstance()->GetLevelData(1).Star, 3);
    EXPECT_TRUE(GameData::GetInstance()->IsLevelUnlock(2));
    EXPECT_EQ(Count(MessageDefine::Msg_UploadLevel), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("finishFirstSingle", 0), 1);
    auto* win = Win<SingleWinWindow>(UIWindowName::SingleWin);
    EXPECT_TRUE(win->next->activeSelf());
    EXPECT_EQ(win->score->text(), "33");
}

TEST_F(CampaignLevelTest, ALevelWithNoTaskDoneEndsInTheLoseWindowWhenLoggedOut) {
    PlayLevel(1);
    EXPECT_EQ(ShootOut(kMissDrag), 5);
    // Logged out, the level goes straight to the lose window; when logged in, the same five misses
    // bring the offer of an extra arrow first.
    EndedIn(UIWindowName::SingleLose);
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
    EXPECT_FALSE(GameData::GetInstance()->IsLevelUnlock(2));
    EXPECT_EQ(Count(MessageDefine::Msg_UploadLevel), 0);
}

TEST_F(CampaignLevelTest, TheExtraArrowIsOfferedOncePerLevelLoad) {
    HttpNetWork::isLogin = true;
    PlayLevel(1);
    ShootOut(kMissDrag);
    EndedIn(UIWindowName::SingleMoreArrow);
    EXPECT_TRUE(Showing(UIWindowName::SingleGame)) << "the HUD stays under the offer";
    // Giving up the offer leads to the lose window, from which the retry below starts.
    Win<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow)->OnClickGiveup();
    EndedIn(UIWindowName::SingleLose);

    // A retry gives back the five arrows and clears the score, but it is not a new load of the
    // level: the offer already made still counts, so the next failure ends in the lose window
    // directly.
    Win<SingleLoseWindow>(UIWindowName::SingleLose)->OnClickRetry();
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); }));
    EXPECT_EQ(Rules().HitNum, 5);
    EXPECT_EQ(Rules().TotalBull, 0);
    ShootOut(kMissDrag);
    EndedIn(UIWindowName::SingleLose);
}

TEST_F(CampaignLevelTest, TheExtraArrowContinuesTheLevel) {
    HttpNetWork::isLogin = true;
    UserData::GetInstance()->SetCash(100, true);
    PlayLevel(1);
    ShootOut(kMissDrag);
    EndedIn(UIWindowName::SingleMoreArrow);
    Win<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow)->OnClickContinue();
    // Waits for both the window to go and the arrow to be granted, so the order in which they
    // happen does not matter.
    ASSERT_TRUE(StepUntil([] { return !Showing(UIWindowName::SingleMoreArrow) && Rules().HitNum == 1; }));
    RunFor(0.5f);
    ASSERT_TRUE(ShootLevel());
    // One X is not 25 points, but it does the ring tasks: a win with two stars.
    EndedIn(UIWindowName::SingleWin);
    EXPECT_EQ(Rules().CurData.Star, 2);
}

TEST_F(CampaignLevelTest, TheVideoArrowComesAfterItsVideoAndMissingItEndsInTheLoseWindow) {
    HttpNetWork::isLogin = true;
    int videos = 0;
    // The two handlers take the place of real videos: one says that a video can be had, the other
    // merely counts the requests. No video ever ends by itself here, so the test sends the end
    // message.
    CampaignVideo::availability.Register([] { return true; });
    CampaignVideo::player.Register([&videos] { ++videos; });
    PlayLevel(1);
    ShootOut(kMissDrag);
    EndedIn(UIWindowName::SingleMoreArrow);
    // Kept for comparison: the arrow earned by a video must leave the cash as it was.
    const int64_t cash = UserData::GetInstance()->GetCash();
    auto* offer = Win<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow);
    offer->OnClickVideo();
    EXPECT_EQ(videos, 1);
    RunFor(1.0f);
    EXPECT_TRUE(Showing(UIWindowName::SingleMoreArrow)) << "no arrow before the video has ended";
    // Asking for the video must not grant the arrow; the count stays at 0 until the end message
    // arrives.
    EXPECT_EQ(Rules().HitNum, 0);

    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_VideoOver, MsgData(true));
    ASSERT_TRUE(StepUntil([] { return !Showing(UIWindowName::SingleMoreArrow) && Rules().HitNum == 1; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), cash);
    RunFor(0.5f);
    ASSERT_TRUE(ShootLevel(kMissDrag));
    // The offer was used up by the video arrow, so missing it leads to the lose window and not to
    // another offer.
    EndedIn(UIWindowName::SingleLose);
    // The video was watched for the arrow: none is owed at the end.
    EXPECT_EQ(videos, 1);
    EXPECT_FALSE(SingleGame::inVideo);
}

TEST_F(CampaignLevelTest, ABoughtAimItemOutlivesARetryAndPutsTheNextArrowInTheX) {
    HttpNetWork::isLogin = true;
    PlayLevel(1);
    ShootOut(kMissDrag);
    EndedIn(UIWindowName::SingleMoreArrow);
    Win<SingleMoreArrowWindow>(UIWindowName::SingleMoreArrow)->OnClickGiveup();
    EndedIn(UIWindowName::SingleLose);
    // Set directly instead of through the shop, since what matters here is how the item is kept
    // and spent.
    Rules().HaveAim = true;  // bought and not used yet
    Win<SingleLoseWindow>(UIWindowName::SingleLose)->OnClickRetry();
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); }));
    // The retry resets the arrows and the score but has to leave a bought item alone, and the HUD
    // must show it as in use.
    EXPECT_TRUE(Rules().HaveAim);
    auto* hud = Win<SingleGameWindow>(UIWindowName::SingleGame);
    EXPECT_TRUE(hud->aim->gameObject()->activeSelf());
    EXPECT_TRUE(hud->aimInuse->activeSelf());
    EXPECT_FALSE(hud->aim->interactable());

    // The drag is the one that misses elsewhere in these tests, so a score of 11 can come from
    // nothing but the item.
    ASSERT_TRUE(ShootLevel(kMissDrag));
    EXPECT_EQ(Rules().CurBull, 11) << "aimed far off, placed in the centre";
    EXPECT_FALSE(Rules().HaveAim);
    EXPECT_TRUE(hud->aimCanbuy->activeSelf());
    // The same drag once more, now without the item, shows that the first arrow spent it.
    ASSERT_TRUE(ShootLevel(kMissDrag));
    EXPECT_LE(Rules().CurBull, 0) << "the item served one arrow only";
}

TEST_F(CampaignLevelTest, PlayStartsWithTheFirstTouchAfterTheHudHasEntered) {
    EnterLevel(1);
    ASSERT_TRUE(StepUntil([] { return Showing(UIWindowName::SingleGame); }));
    // The window already shows but has not finished entering. The touch has to fall into this gap,
    // so the test stops here if the gap has passed.
    ASSERT_FALSE(Entered(UIWindowName::SingleGame));
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, kPlayPoint);
    // A frame between press and release lets each phase be seen in a frame of its own.
    Frame();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, kPlayPoint);
    Frame();
    EXPECT_FALSE(Level()->ruchang);
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); }));
    // Any touch, even on the HUD's top bar.
    const engine::Vector2 top{540.0f, 1880.0f};
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, top);
    Frame();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, top);
    Frame();
    EXPECT_TRUE(Level()->ruchang);
    // The touch on the top bar starts play but does not draw the bow, since the view has not gone
    // to the sight.
    EXPECT_FALSE(Level()->contrl->cameraFollowPos);
}

TEST_F(CampaignLevelTest, AnArrowLoosedDuringTheFirstWindBannerIsNotFollowedByASecondDraw) {
    // Level 4 is the first with wind: the first touch starts play, rolls the wind and shows its banner, and
    // the archer may draw at once and loose before the banner has gone.
    Record(MessageDefine::Msg_WindAnimOver);
    // The banner's end is recorded before the level is entered, as the fixture does not count that
    // message by itself.
    PlayLevel(4);
    SingleHeroContrl* shooter = Level()->contrl.Get();
    ASSERT_NE(shooter, nullptr);
    // Both baselines are taken before the first touch, so they cover whatever that touch sets off.
    const int arrows = Rules().HitNum;
    const int readies = Count(MessageDefine::Msg_Ready);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, kPlayPoint);
    ASSERT_TRUE(StepUntil([shooter] { return shooter->cameraFollowPos; }, 10.0f));
    // Makes sure of the situation under test: had the banner already gone, the later check of
    // canOp would prove nothing.
    ASSERT_EQ(Count(MessageDefine::Msg_WindAnimOver), 0) << "the banner is still showing";
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, kPlayPoint);
    ASSERT_TRUE(StepUntil([this] { return Count(MessageDefine::Msg_WindAnimOver) > 0; }, 5.0f));
    // The banner's end normally lets the player draw. Coming while an arrow is in flight it must
    // not, or a held finger could start a second draw before the camera is back.
    EXPECT_FALSE(shooter->canOp) << "the banner's end armed the archer while the arrow flies";
    ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_Ready) > readies; }, 15.0f));
    // The count drops by exactly one, so the banner's end cost no further arrow.
    EXPECT_EQ(Rules().HitNum, arrows - 1) << "one arrow was drawn and loosed";
}

TEST_F(CampaignLevelTest, TheHudFollowsArrowsScoreAndTasks) {
    PlayLevel(1);
    auto* hud = Win<SingleGameWindow>(UIWindowName::SingleGame);
    EXPECT_EQ(hud->arrowNum->text(), "5");
    EXPECT_EQ(hud->bullNum->text(), "0/25");
    EXPECT_FALSE(hud->aim->gameObject()->activeSelf()) << "no aim item offline";
    ASSERT_TRUE(ShootLevel());
    EXPECT_EQ(hud->arrowNum->text(), "4");
    EXPECT_EQ(hud->bullNum->text(), "11/25");
    // An active star marks a finished task. One X makes 11 of the 25 points, so the first stays
    // off, while the two ring tasks are done by it.
    EXPECT_FALSE(hud->stars[0]->activeSelf());
    EXPECT_TRUE(hud->stars[1]->activeSelf());
    EXPECT_TRUE(hud->stars[2]->activeSelf());
    EXPECT_TRUE(hud->pause->activeSelf());
}

TEST_F(CampaignLevelTest, ARetryKeepsTheTargetAndClearsTheArrows) {
    PlayLevel(1);
    ASSERT_TRUE(ShootLevel());
    engine::GameObject* target = Level()->JianBa();
    ASSERT_NE(target, nullptr);
    // This is a copy of the list, so the old arrows can still be looked up after the retry has
    // emptied the level's own.
    auto flown = Level()->arrows;
    // One arrow has been shot and the next is already made.
    ASSERT_EQ(flown.size(), 2u);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_Retry);
    Frame();
    EXPECT_EQ(Level()->JianBa(), target);
    // A handle gives null once its object is destroyed, so this shows that the old arrows are gone
    // and not merely dropped from the list.
    for (auto& arrow : flown) EXPECT_EQ(arrow.Get(), nullptr);
    EXPECT_EQ(Level()->arrows.size(), 1u);
    // Play waits for a first touch again, as it does after entering the level.
    EXPECT_FALSE(Level()->ruchang);
}

TEST_F(CampaignLevelTest, AMissingLevelRecordIsNotPlayedButExplainedAndTheMapOpens) {
    // With no record there is nothing to build a level from, so the mode must end in the message
    // window and the map without making a controller.
    SingleGameConfig::config = nullptr;
    ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);
    ASSERT_TRUE(StepUntil([] { return Showing(UIWindowName::TipsSingleButton); }));
    EXPECT_EQ(Level(), nullptr);
    ASSERT_TRUE(StepUntil([] { return MenuController() != nullptr; }));
    EXPECT_EQ(MenuController()->GetComponent<LobbyStandIn>()->GoToView, UIWindowName::Map);
    // Extra time in which a HUD opened late would still be caught.
    RunFor(1.0f);
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
}

TEST_F(CampaignLevelTest, ALevelWhoseTargetCannotBeMadeIsNotPlayedWithAnEarlierTarget) {
    // A target of an earlier level is still known to the rules.
    PlayLevel(1);
    ASSERT_NE(SingleGameConfig::CurTarget.Get(), nullptr);
    // A copy of the record is changed, so the shared level table keeps its real target type for
    // others.
    auto broken = std::make_shared<LevelInfo>(*GameData::GetInstance()->LevelDic[2]);
    broken->TargetType = "NoSuchTarget";
    SingleGameConfig::config = broken;
    ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);
    ASSERT_TRUE(StepUntil([] { return Showing(UIWindowName::TipsSingleButton); }));
    // The target of level 1 must be forgotten and not reused, or the broken level could be played
    // against it.
    EXPECT_EQ(SingleGameConfig::CurTarget.Get(), nullptr);
    ASSERT_TRUE(StepUntil([] { return MenuController() != nullptr; }));
    RunFor(1.0f);
    EXPECT_FALSE(Showing(UIWindowName::SingleGame));
}

TEST_F(CampaignLevelTest, CalmAndCappedWindsAreRolledFromTheLevelRecord) {
    PlayLevel(1);
    auto record = std::make_shared<LevelInfo>(*SingleGameConfig::config);
    // The rules now point to the copy, so the limits written in the loop reach CalWind while the
    // loaded level stays as it was.
    SingleGameConfig::config = record;
    struct Case {
        float min, max, low, high;
    };
    // A range of 0 to 0 stays calm. A range of 4.95 to 6 always gives 5, the cap. A range of 1 to
    // 3 gives at least 1.1, so the lower limit itself is not rolled.
    for (Case c : {Case{0, 0, 0, 0}, Case{4.95f, 6, 5, 5}, Case{1, 3, 1.1f, 3}}) {
        record->WindMin = c.min;
        record->WindMax = c.max;
        // The wind is rolled anew each time, so several rolls are checked against the limits.
        for (int i = 0; i < 20; ++i) {
            Level()->CalWind();
            EXPECT_GE(Rules().Wind, c.low);
            EXPECT_LE(Rules().Wind, c.high);
            EXPECT_TRUE(Rules().WindDir == 0 || Rules().WindDir == 1);
        }
    }
}

TEST_F(CampaignLevelTest, AControllerEndedWithoutItsCloseMessageLeavesNoSecondShotCamera) {
    PlayLevel(1);
    // A new mode made while the level still runs ends the level's controller directly.
    EnterLevel(2);
    ASSERT_TRUE(
        StepUntil([] { return Entered(UIWindowName::SingleGame) && Level() && Level()->contrl.Get(); }));
    // The camera outlives the level, so a follower left by the first controller would be found
    // here next to the new one.
    EXPECT_EQ(engine::Camera::main()->gameObject()->GetComponents<FollowTarget>().size(), 1u);
    ASSERT_TRUE(ShootLevel());
    RunFor(3.0f);
    // One arrow must bring one ready message; a leftover follower would send its own, and the
    // three seconds above give it time to do so.
    EXPECT_EQ(Count(MessageDefine::Msg_Ready), 1);
}

}  // namespace
