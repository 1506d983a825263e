// The duel HUD on its own, driven by the messages of the turn chain over a match state the test sets: the
// banners' texts, the set score and result, the cups and trophies, the warning and the pause tip.
#include <gtest/gtest.h>

#include <string>

#include "engine/Localization.h"
#include "duel/DuelTestSupport.h"
#include "engine/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "shell/MicData.h"
#include "shell/TipsDoubleButtonWindow.h"

using Config = OneVsOneGameConfig;

namespace {

// Builds a shot record with just the fields these tests read. Grade -1 stands for a miss and 11
// for an X; the distance is in metres. The default of 0.1 serves the tests in which the grade
// alone decides.
std::shared_ptr<OneShotData> Shot(int grade, float distance = 0.1f, bool valid = true) {
    auto s = std::make_shared<OneShotData>();
    s->valid = valid;
    s->result = grade;
    s->distance = distance;
    return s;
}

// Listeners run inside this call, so a test can check the HUD on the very next line; what is
// animated still needs RunFor or StepUntil afterwards.
void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

}  // namespace

// Brings the real HUD window up before each test and leaves the match state to the test, which
// writes the static Config fields and then sends the message that makes the HUD read them. In
// these tests turn 1 is the player and turn 2 the opponent.
class OneVsOneGameWindowTest : public DuelPlayTest {
protected:
    void SetUp() override {
        DuelPlayTest::SetUp();
        // These messages are the HUD's answers to the turn chain. Count gives a running total, so
        // the tests note it before a step and look for an increase instead of an absolute number.
        for (const char* id : {MessageDefine::Msg_WindAnimOver, MessageDefine::Msg_TurnAnimOver,
                               MessageDefine::Msg_CameraGoBack, MessageDefine::Msg_Ready})
            Record(id);
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "fx", [this](const MsgData& d) {
                                                 // The pointer form of any_cast yields null for
                                                 // another payload type instead of throwing, so such
                                                 // a message is skipped.
                                                 if (const MicData* m = std::any_cast<MicData>(&d))
                                                     sounds_.push_back(m->path);
                                             }));
        RealPVPGameData::first_index = 1;
        GameShare::CurMode = 3;
        Config::Init();
        PvpCondom recording;
        recording.data.opp_info.name = "Kestrel";
        Config::CheckData(recording);
        UI()->Show(UIWindowName::OneVsOneGame);
        // Messages sent before the window has entered would test a half-opened HUD. A fatal
        // failure here also keeps the test body from running, so the bodies may use Hud() without
        // checking it.
        ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::OneVsOneGame); }, 5.0f));
    }
    // Paths of the effects asked for, oldest first. Tests clear it before a step, so that front()
    // and back() belong to that step.
    std::vector<std::string> sounds_;
};

TEST_F(OneVsOneGameWindowTest, TheWindBannerShowsTheWindLessTheShootersArrowResistance) {
    // The starting arrow's level-1 row resists a quarter of the wind.
    GameData::GetInstance()->ArrowLevelDic[20101].defend = 25;
    struct Case {
        int turn;
        float wind;
        const char* text;
    };
    // With a resistance of 25 a wind of 4.0 becomes 4.0 * (1 - 0.25) = 3.0. The comparison is
    // exact: the text for turn 2 has two spaces after WIND, the one for turn 1 has one.
    const Case cases[] = {
        {1, 4.0f, "WIND <color=#09FF6E>3.0</color>"},
        {2, 4.0f, "WIND  <color=#09FF6E>3.0</color>"},
        {1, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        Config::turn = c.turn;
        Config::GetInstance()->Wind = c.wind;
        // Taken before the send, because without wind the over message already comes during Send.
        const int before = Count(MessageDefine::Msg_WindAnimOver);
        Send(MessageDefine::Msg_ShowWindAnim);
        if (!c.text) {
            // No wind: no banner, the clock may start at once.
            EXPECT_FALSE(Hud()->windAnimObj->activeSelf());
            EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), before + 1);
            continue;
        }
        EXPECT_TRUE(Hud()->windAnimObj->activeSelf());
        EXPECT_EQ(Hud()->windText->text(), c.text);
        EXPECT_EQ(Hud()->windLose->text(), "-25.0%");
        // While the banner is still moving the over message must not have come, or the clock would
        // start under it. After 1.2 seconds it has come exactly once and the banner rests at its
        // final place.
        EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), before);
        RunFor(1.2f);
        EXPECT_EQ(Count(MessageDefine::Msg_WindAnimOver), before + 1);
        EXPECT_EQ(Hud()->windAnimTrans->anchoredPosition(), engine::Vector2(107.0f, -350.0f));
        EXPECT_TRUE(Hud()->progress->gameObject()->activeSelf());
    }
}

// The set line reads "SET round(arrow/arrows)". The arrow is the shooter's own shot index plus
// one: in the third step turn 2 with p2 = 1 gives 2/2, while in the fourth turn 1 with p1 = 0
// gives 1/2 although p2 is 1. Set 4, the shoot-off, has one arrow each, hence 1/1.
TEST_F(OneVsOneGameWindowTest, TurnBannersNameTheShooterTheSetAndTheArrowAndPaceTheTurn) {
    struct Step {
        int turn, round, turnCount, p1, p2;
        const char* who;
        const char* line;
    };
    // The opponent opens this match, replacing the order from SetUp. "Opponent goes first" is
    // expected for the opening arrow of set 1; the opponent's later turns, even the opening one of
    // set 4, read "Opponent's turn".
    RealPVPGameData::first_index = 2;
    const Step steps[] = {
        {2, 1, 0, 0, 0, "Opponent goes first", "SET 1(1/2)"}, {1, 1, 1, 0, 1, "Your turn", "SET 1(1/2)"},
        {2, 1, 2, 1, 1, "Opponent's turn", "SET 1(2/2)"},     {1, 2, 1, 0, 1, "Your turn", "SET 2(1/2)"},
        {2, 4, 0, 0, 0, "Opponent's turn", "SET 4(1/1)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.line);
        Config::turn = s.turn;
        Config::round = s.round;
        Config::turnCount = s.turnCount;
        Config::palyer1ShotIndex = s.p1;
        Config::palyer2ShotIndex = s.p2;
        const int before = Count(MessageDefine::Msg_TurnAnimOver);
        Send(MessageDefine::Msg_ShowTurnAnim, s.turn);
        EXPECT_EQ(Hud()->turnTxt->text(), s.who);
        EXPECT_EQ(Hud()->startSetNum->text(), s.line);
        EXPECT_EQ(Hud()->startSetNum->color(), s.turn == 2 ? Hud()->txtred : Hud()->txtblue);
        // The opponent's turn marker stays hidden while the banner runs and appears after it, on
        // turn 2 alone.
        EXPECT_FALSE(Hud()->oppturn->activeSelf());
        // Msg_TurnAnimOver is what lets the turn go on, so the test waits for the message itself
        // and then checks that the banner is already gone.
        ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_TurnAnimOver) > before; }, 3.0f));
        EXPECT_FALSE(Hud()->turnAnim->activeSelf());
        EXPECT_EQ(Hud()->oppturn->activeSelf(), s.turn == 2);
    }
}

TEST_F(OneVsOneGameWindowTest, TheSetResultNamesTheWinnerAndTheCupsFlyToTheTrophiesOfTheSet) {
    struct Case {
        const char* why;
        int own1, own2, opp1, opp2;
        const char* score;
        const char* desc;
        bool ownTrophy, oppTrophy;
        const char* sound;
    };
    // A miss is stored as -1 but adds nothing to the sum: 9 and -1 make 9, and 0 and -1 make 0. An
    // X adds 11, so two of them make 22. Equal sums, 19 to 19, are a draw and give a cup to both
    // sides.
    const Case cases[] = {
        {"a drawn set gives both cups", 10, 9, 9, 10, "19:19", "DRAW", true, true, "get_cup"},
        {"a won set", 11, 11, 9, -1, "22:9", "YOU WIN", true, false, "get_cup"},
        {"a lost set", 0, -1, 8, 8, "0:16", "OPPONENT WINS", false, true, "cup_lose"},
    };
    int set = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case is played as the next set, so it fills a trophy slot of its own and finds no
        // result there from the case before.
        ++set;
        Config::round = set;
        // turnCount starts at 0, so 3 is the fourth and last arrow of a set with two arrows each.
        // It is the opponent's, which is why CurGrade below takes opp2.
        Config::turnCount = 3;
        Config::turn = 2;
        Config::Player1Grades[set - 1] = {Shot(c.own1), Shot(c.own2)};
        Config::Player2Grades[set - 1] = {Shot(c.opp1), Shot(c.opp2)};
        Config::CurGrade = c.opp2;
        sounds_.clear();
        // The count from before the score animation serves twice: it must be unchanged when the
        // set result appears, and must have grown once the result has been shown.
        const int back = Count(MessageDefine::Msg_CameraGoBack);
        Send(MessageDefine::Msg_ScoreChange);
        EXPECT_EQ(Hud()->setScoreNum->text(), c.score);
        Send(MessageDefine::Msg_ShowScoreAnim);
        ASSERT_TRUE(StepUntil([] { return Hud()->setResult->activeSelf(); }, 4.0f));
        EXPECT_EQ(Count(MessageDefine::Msg_CameraGoBack), back) << "the set result comes before the camera";
        EXPECT_EQ(Hud()->setResDesc->text(), c.desc);
        // The text is wrapped in a std::string so that the characters are compared and not two
        // pointers. A draw does not show the red round.
        EXPECT_EQ(Hud()->round_red->activeSelf(), std::string(c.desc) == "OPPONENT WINS");
        ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_CameraGoBack) > back; }, 3.0f));
        EXPECT_EQ(Hud()->selfCupTrans->gameObject()->activeSelf(), c.ownTrophy);
        EXPECT_EQ(Hud()->oppCupTrans->gameObject()->activeSelf(), c.oppTrophy);
        // At the camera message the cups are visible and under way; 1.1 seconds later they have
        // landed, the flying cup is hidden and the trophy slots have changed.
        RunFor(1.1f);
        // Sets count from 1 and the trophy arrays from 0. For each side exactly one of the trophy
        // and no-trophy objects is active in the slot.
        const size_t slot = static_cast<size_t>(set - 1);
        EXPECT_EQ(Hud()->selfTrophies[slot]->activeSelf(), c.ownTrophy);
        EXPECT_EQ(Hud()->selfNoTrophies[slot]->activeSelf(), !c.ownTrophy);
        EXPECT_EQ(Hud()->oppTrophies[slot]->activeSelf(), c.oppTrophy);
        EXPECT_EQ(Hud()->oppNoTrophies[slot]->activeSelf(), !c.oppTrophy);
        EXPECT_FALSE(Hud()->selfCupTrans->gameObject()->activeSelf());
        ASSERT_FALSE(sounds_.empty());
        EXPECT_EQ(sounds_.back(), c.sound);
    }
}

TEST_F(OneVsOneGameWindowTest, TheShootOffScoreLineShowsDistancesAndATimedOutArrowAsADash) {
    struct Case {
        std::shared_ptr<OneShotData> own, opp;
        const char* line;
        const char* desc;
    };
    // Distances are shown in centimetres with two decimals: 0.0412 m becomes 4.12. With equal
    // grades the nearer arrow wins, 4.12 against 8.13. In the second case the player's record is
    // not valid, so it shows a dash and loses even to a miss 120 cm from the centre.
    const Case cases[] = {
        {Shot(10, 0.0412f), Shot(10, 0.0813f), "4.12:8.13", "YOU WIN"},
        {Shot(-1, -1.0f, false), Shot(-1, 1.2f), "-:120.00", "OPPONENT WINS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The HUD is taken through set 3 into set 4, so the shoot-off title and the empty score
        // line come from a change of set.
        Config::round = 3;
        Send(MessageDefine::Msg_SetChange);
        Config::round = 4;
        Send(MessageDefine::Msg_SetChange);
        EXPECT_EQ(Hud()->setNum->text(), engine::LocalizationManager::GetTranslation("Shoot off"));
        EXPECT_EQ(Hud()->setScoreNum->text(), "--:--");
        // The arrows are booked one at a time with the matching turnCount, as in play. Index 3 is
        // the fourth set, and index 0 its single arrow.
        Config::turnCount = 0;
        Config::Player1Grades[3][0] = c.own;
        Send(MessageDefine::Msg_ScoreChange);
        Config::turnCount = 1;
        Config::Player2Grades[3][0] = c.opp;
        Send(MessageDefine::Msg_ScoreChange);
        EXPECT_EQ(Hud()->setScoreNum->text(), c.line);
        Config::CurGrade = c.opp->result;
        Send(MessageDefine::Msg_ShowScoreAnim);
        ASSERT_TRUE(StepUntil([] { return Hud()->setResult->activeSelf(); }, 4.0f));
        EXPECT_EQ(Hud()->setResDesc->text(), c.desc);
        ASSERT_TRUE(StepUntil([] { return !Showing(UIWindowName::OneVsOneGame); }, 4.0f));
        // The shoot-off's result is the end of the match: the result screen follows its banner.
        EXPECT_EQ(Count(MessageDefine::CLOSE_ONEVSONE), 1);
        // The window has closed and the match is over, so the next case needs a fresh fixture; the
        // expected count of one close per case relies on it too. The calls stay paired, since
        // gtest's own TearDown follows the last SetUp.
        TearDown();
        SetUp();
    }
}

TEST_F(OneVsOneGameWindowTest, OnlyThePlayersOwnXIsCountedAndAMissShowsTheZeroPicture) {
    struct Case {
        int turn, grade;
        int counted;
        const char* picture;
    };
    // The counted column is a running total in PlayerPrefs, not a gain per case: the player's X
    // takes it from 0 to 1, and the opponent's X, the miss and the 7 leave it at 1. The order of
    // the cases therefore matters.
    const Case cases[] = {{1, 11, 1, "score/English/game_battle_num11"},
                          {2, 11, 1, "score/English/game_battle_num11"},
                          {1, -1, 1, "score/English/game_battle_num0"},
                          {1, 7, 1, "score/game_battle_num7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Config::turn = c.turn;
        Send(MessageDefine::Msg_ShowTurnAnim, c.turn);
        // The turn banner must have finished before the score is sent, or the two animations would
        // overlap.
        ASSERT_TRUE(StepUntil([] { return !Hud()->turnAnim->activeSelf(); }, 3.0f));
        Config::CurGrade = c.grade;
        sounds_.clear();
        Send(MessageDefine::Msg_ShowScoreAnim);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SHOOT11", 0), c.counted);
        EXPECT_EQ(Hud()->scoreImg->sprite(), engine::Resources::Load<engine::Sprite>(c.picture));
        ASSERT_FALSE(sounds_.empty());
        // The first sound is named after the grade, with a miss raised from -1 to 0, so it asks
        // for "0" just as the picture does.
        EXPECT_EQ(sounds_.front(), std::to_string(std::max(c.grade, 0)));
        const int back = Count(MessageDefine::Msg_CameraGoBack);
        // Waiting for the camera message ends this pop-up before the next case starts one.
        ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_CameraGoBack) > back; }, 3.0f));
    }
}

TEST_F(OneVsOneGameWindowTest, TheWarningPulsesOnThePlayersTurnOnlyAndStopsAtReleaseOrAfterFourPointNineSeconds) {
    // The warning is for the player, so a blink request during the opponent's turn must leave the
    // picture hidden.
    Config::turn = 2;
    Send(MessageDefine::Msg_ScreenBlink, true);
    EXPECT_FALSE(Hud()->warnImg->gameObject()->activeSelf());
    Config::turn = 1;
    Send(MessageDefine::Msg_ScreenBlink, true);
    EXPECT_TRUE(Hud()->warnImg->gameObject()->activeSelf());
    Send(MessageDefine::Msg_ScreenBlink, false);
    EXPECT_FALSE(Hud()->warnImg->gameObject()->activeSelf());
    // Starting again after a stop must give the full time anew: 4.8 seconds in, it still shows,
    // and at 5.0 seconds the limit of 4.9 has passed and it hides without a message.
    Send(MessageDefine::Msg_ScreenBlink, true);
    RunFor(4.8f);
    EXPECT_TRUE(Hud()->warnImg->gameObject()->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(Hud()->warnImg->gameObject()->activeSelf());
}

// The left button resumes and the right one leaves. Both are tried in one duel, which also shows
// that the pause tip can be opened again after a resume.
TEST_F(OneVsOneGameWindowTest, ResumeClosesThePauseTipAndLeavingGivesTheDuelUp) {
    Record(MessageDefine::Msg_UploadeLose);
    Hud()->OnClickPause();
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 3.0f));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    tip->OnClickLeft();
    ASSERT_TRUE(StepUntil([] { return !Showing(UIWindowName::TipsDoubleButton); }, 3.0f));
    EXPECT_TRUE(Showing(UIWindowName::OneVsOneGame));
    // Resuming must not report a loss; the same counter has to reach exactly one after leaving.
    EXPECT_EQ(Count(MessageDefine::Msg_UploadeLose), 0);

    Hud()->OnClickPause();
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 3.0f));
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickRight();
    ASSERT_TRUE(StepUntil([] { return Showing(UIWindowName::Loading); }, 3.0f));
    EXPECT_EQ(Count(MessageDefine::Msg_UploadeLose), 1);
    EXPECT_EQ(Count(MessageDefine::CLOSE_ONEVSONE), 1);
    EXPECT_FALSE(Showing(UIWindowName::OneVsOneGame));
    // Nothing is recorded for a duel left so.
    EXPECT_FALSE(UserData::GetInstance()->pvpRecord && UserData::GetInstance()->pvpRecord->field != 0);
}

// An arrow of the player's that struck the rival's face is graded from the player's own face (often a miss):
// the score pop-up says so, and only for the player's own arrow.
TEST_F(OneVsOneGameWindowTest, TheScorePopUpSaysWhenThePlayersArrowStruckTheRivalsFace) {
    struct Case {
        int turn;
        bool onOtherFace, told;
    };
    // The third case keeps the flag set on the opponent's turn, so the tip must depend on the turn
    // as well as on the flag.
    const Case cases[] = {{1, true, true}, {1, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + (c.onOtherFace ? " on the rival's face" : " on the own face"));
        Config::turn = c.turn;
        Config::CurGrade = -1;
        Config::ownArrowOnOtherFace = c.onOtherFace;
        Send(MessageDefine::Msg_ShowScoreAnim);
        ASSERT_NE(Hud()->otherFaceTip, nullptr);
        // activeInHierarchy also requires the tip's parents to be active, so this asks whether it
        // can be seen. The check after the camera message reads the tip's own flag, which must be
        // cleared and not just hidden by a closed parent.
        EXPECT_EQ(Hud()->otherFaceTip->gameObject()->activeInHierarchy(), c.told);
        if (c.told) {
            EXPECT_EQ(Hud()->otherFaceTip->text(), "Rival's face: scored from yours");
        }
        const int back = Count(MessageDefine::Msg_CameraGoBack);
        ASSERT_TRUE(StepUntil([&] { return Count(MessageDefine::Msg_CameraGoBack) > back; }, 3.0f));
        EXPECT_FALSE(Hud()->otherFaceTip->gameObject()->activeSelf()) << "gone with the pop-up";
    }
}
