// Duels against recorded opponents played through the real scene, HUD, shooters and shot camera: whole
// duels to their end, the loading and the entrance, the shot clock and its time-out.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "duel/DuelTestSupport.h"
#include "duel/OneVsOneHeroContrl.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"

using Arrow = DuelBot::Arrow;
using Config = OneVsOneGameConfig;

namespace {

std::string PendingFile(const std::string& dir) {
    std::ifstream in(dir + "/pvp_7007.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class OneVsOneGameTest : public DuelPlayTest {};

TEST_F(OneVsOneGameTest, AWholeDuelEndsInTheResultScreenWithThePendingResultHandled) {
    struct Case {
        const char* why;
        int recording, seat;
        std::vector<Arrow> plan;
        int own, opp, lastSet;
        bool won;
        int banners, setChanges;
    };
    // Recording 1: 7+X, 9+X, 8+8 and a shoot-off X; recording 11: 8+8, 5+X, X+X and a shoot-off 5.
    const Case cases[] = {
        {"aimed arrows win 2:0 after set 2", 1, 1, {Arrow::Aimed}, 2, 0, 2, true, 8, 2},
        {"the opponent opening changes nothing but the order", 11, 2, {Arrow::Aimed}, 2, 0, 2, true, 8, 2},
        {"an idle player loses 0:2 after set 2", 1, 1, {Arrow::TimeOut}, 0, 2, 2, false, 8, 2},
        {"a won, a lost and a won set end 2:1 after set 3",
         1,
         1,
         {Arrow::Aimed, Arrow::Aimed, Arrow::TimeOut, Arrow::TimeOut, Arrow::Aimed},
         2,
         1,
         3,
         true,
         12,
         3},
        {"a won, a lost and a drawn set go to the shoot-off, which the nearer arrow wins",
         11,
         2,
         {Arrow::Aimed, Arrow::Aimed, Arrow::TimeOut, Arrow::TimeOut, Arrow::Aimed},
         3,
         2,
         3,
         true,
         14,
         3},
        {"a timed-out shoot-off arrow loses",
         11,
         1,
         {Arrow::Aimed, Arrow::Aimed, Arrow::TimeOut, Arrow::TimeOut, Arrow::Aimed, Arrow::Aimed, Arrow::TimeOut},
         2,
         3,
         3,
         false,
         14,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        engine::LogCapture logs;
        UserData* user = UserData::GetInstance();
        user->SetCoin(1234, true);
        user->SetCash(56, true);
        DuelBot bot(c.plan);
        DuelBot::Outcome out = bot.Play(1, c.recording, c.seat);
        SCOPED_TRACE(out.Describe());
        ASSERT_TRUE(out.ended);
        RunFor(0.1f);
        EXPECT_EQ(out.ownSets, c.own);
        EXPECT_EQ(out.oppSets, c.opp);
        EXPECT_EQ(Config::round - 1, c.lastSet);
        // After the shoot-off the end follows its banner at once, before any turn step.
        EXPECT_EQ(Config::pvpover, c.banners != 14);
        // Every turn had its banner; the turn step that decided the duel sent the set change and no banner.
        EXPECT_EQ(Count(MessageDefine::Msg_ShowTurnAnim), c.banners);
        EXPECT_EQ(Count(MessageDefine::Msg_SetChange), c.setChanges);
        EXPECT_EQ(Count(MessageDefine::Msg_ShowShootOffAnim), c.banners == 14 ? 1 : 0);

        // The pending result was written, marked with the local code and cleared in the same frame.
        const std::string pending = PendingFile(dir_.string());
        EXPECT_NE(pending.find("\"field\":0"), std::string::npos) << pending;
        EXPECT_NE(pending.find("\"vertificationCode\":\"200\""), std::string::npos) << pending;
        EXPECT_NE(pending.find("\"round\":" + std::to_string(c.lastSet)), std::string::npos) << pending;
        EXPECT_NE(pending.find(std::string("\"win\":") + (c.won ? "true" : "false")), std::string::npos) << pending;
        // The reward answer is kept, the balances are not taken from it, and the result is counted once.
        ASSERT_TRUE(Config::rewardData);
        EXPECT_EQ(Config::rewardData->current_coin, 1234);
        // Only the result screen pays: the arena's prize to a winner.
        EXPECT_EQ(user->GetCoin(), 1234 + (c.won ? Config::curEntry.price : 0));
        EXPECT_EQ(user->GetCash(), 56);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("totalPvp", 0), 1);
        // A lost duel keeps the offer of a known item; a won one has none.
        EXPECT_EQ(Config::loseGift.has_value(), !c.won);
        EXPECT_TRUE(logs.Contains("UI: PushWindow : FinalRes"));
        EXPECT_EQ(Count(MessageDefine::CLOSE_ONEVSONE), 1);
        EXPECT_TRUE(Showing(UIWindowName::Bg));
        EXPECT_FALSE(Showing(UIWindowName::OneVsOneGame));
        EXPECT_FALSE(Showing(UIWindowName::Waiting));
    }
}

TEST_F(OneVsOneGameTest, TheLoadingPlacesTheRecordingsTargetsSignsAndArchersAndTheOpenerGoesFirst) {
    struct Case {
        int seat;
        const char* firstBanner;
    };
    for (const Case& c : {Case{1, "You go first"}, Case{2, "Opponent goes first"}}) {
        SCOPED_TRACE(c.seat);
        TearDown();
        SetUp();
        // Recording 3 sets its targets 30 m away and names a walking S target.
        ASSERT_TRUE(DuelBot::Enter(1, 3, c.seat));
        ASSERT_TRUE(StepUntil([] { return Game() && Game()->Loaded(); }));
        OneVsOneGame* game = Game();
        EXPECT_EQ(Config::turn, c.seat);
        // The arrow prepared at load is the opener's.
        EXPECT_EQ(game->arrows1.size(), c.seat == 1 ? 1u : 0u);
        EXPECT_EQ(game->arrows2.size(), c.seat == 2 ? 1u : 0u);
        ASSERT_NE(game->JianBa1(), nullptr);
        ASSERT_NE(game->JianBa2(), nullptr);
        EXPECT_EQ(game->JianBa1()->name(), "Target_S(Clone)");
        EXPECT_EQ(game->JianBa1()->transform()->position().x, -7.0f);
        EXPECT_EQ(game->JianBa2()->transform()->position().x, 7.0f);
        EXPECT_EQ(game->JianBa1()->transform()->position().z, 30.0f);
        EXPECT_EQ(Config::CurTarget1->PlayerIndex, 1);
        EXPECT_EQ(Config::CurTarget2->PlayerIndex, 2);
        EXPECT_EQ(game->DisBar2()->GetComponent<DistanceBar>()->Meter(), 30);
        // The opponent carries random gear the configuration knows.
        const OppInfoData& opp = Config::resData->data.opp_info;
        EXPECT_TRUE(GameData::GetInstance()->ItemData.count(opp.equip_bow));
        EXPECT_TRUE(GameData::GetInstance()->ItemData.count(opp.equip_arrow));
        EXPECT_EQ(game->contrl2->equipBow.id, opp.equip_bow * 100 + 1);
        EXPECT_FALSE(Config::Hand1->gameObject()->activeSelf()) << "the archers show once the HUD is in";

        // The entrance ends at the opener's ready pose with the first banner.
        ASSERT_TRUE(StepUntil([] { return Hud() && Hud()->turnAnim->activeSelf(); }));
        EXPECT_EQ(Hud()->turnTxt->text(), c.firstBanner);
        EXPECT_EQ(Hud()->startSetNum->text(), "SET 1(1/2)");
        EXPECT_EQ(Hud()->startSetNum->color(), c.seat == 2 ? Hud()->txtred : Hud()->txtblue);
        EXPECT_EQ(Hud()->start_red->activeSelf(), c.seat == 2);
        engine::Transform* cam = game->ShootCamera.Get();
        EXPECT_EQ(cam->position(), c.seat == 1 ? game->ReadyPos1 : game->ReadyPos2);
        EXPECT_TRUE(Config::Hand1->gameObject()->activeSelf());
    }
}

TEST_F(OneVsOneGameTest, TheRangeOfTheFirstArenaMayBeTheOldOneAndTheSetsDistanceShowsInWholeMetres) {
    struct Case {
        int arena;
        bool oldScene;
        const char* range;
    };
    const Case cases[] = {{1, true, "scene-1-old(Clone)"}, {1, false, "scene-1(Clone)"}, {2, true, "scene-2(Clone)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        TearDown();
        SetUp();
        UserData::GetInstance()->useOldScene = c.oldScene;
        PvpCondom recording;
        recording.data.target = {"Target_NoSuchBoard", 0.7f};
        recording.data.status = {{30.9f, 0}, {18, 0}, {18, 0}, {18, 0}};
        Config::CheckData(recording);
        Config::curEntry = GameData::GetInstance()->MatchDic[c.arena].entry;
        GameShare::CurMode = 3;
        engine::LogCapture logs;
        ManagerScene::EnterGameMode(OneVsOneGame::TemplatePath, false);
        ASSERT_TRUE(StepUntil([] { return Game() && Game()->Loaded(); }));
        ASSERT_NE(Game()->cj.Get(), nullptr);
        EXPECT_EQ(Game()->cj->name(), c.range);
        // A target without a template plays on the basic one, at the recording's speed.
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "加载不存在的靶子：Target_NoSuchBoard"));
        EXPECT_EQ(Game()->JianBa1()->name(), "Target_Basic(Clone)");
        EXPECT_FLOAT_EQ(GameShare::moveSpeed, 0.7f);
        DistanceBar* sign = Game()->DisBar1()->GetComponent<DistanceBar>();
        RunFor(0.1f);
        EXPECT_EQ(sign->Meter(), 30);
        EXPECT_EQ(sign->_dis->text(), "30m");
    }
}

TEST_F(OneVsOneGameTest, EveryRecordingLoadsItsOwnTargetTemplate) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("matchplayer" + std::to_string(n));
        PvpCondom answer;
        ASSERT_TRUE(engine::JsonUtility::TryFromJson(
            LoadResJason::_instance->LoadResourceTextfile("matchplayer" + std::to_string(n)), answer));
        auto asset = engine::Resources::Load<engine::GameObjectTemplate>("prefab/Target/" + answer.data.target.name);
        EXPECT_NE(asset, nullptr) << answer.data.target.name;
        EXPECT_EQ(answer.data.rounds.size(), 4u);
        EXPECT_EQ(answer.data.status.size(), 4u);
    }
}

TEST_F(OneVsOneGameTest, ATimeOutBooksANeverShotArrowDropsItsArrowAndStillShowsAScore) {
    ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
    OneVsOneGame* game = Game();
    ASSERT_EQ(game->arrows1.size(), 1u);
    const engine::Handle<engine::GameObject> prepared = game->arrows1.back();
    // The warning comes once, at the first frame with 5 seconds or less.
    float warnedAt = -1.0f;
    const funmsg warn(this, "warn", [&warnedAt](const MsgData&) { warnedAt = Config::counter; });
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_ScreenBlink, warn);
    ASSERT_TRUE(StepUntil([] { return !Game()->startCount; }, 16.0f));
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_ScreenBlink, warn);
    EXPECT_EQ(Count(MessageDefine::Msg_ScreenBlink), 1);
    EXPECT_LE(warnedAt, 5.0f);
    EXPECT_GT(warnedAt, 5.0f - 2 * kStep);
    EXPECT_TRUE(lastBool_[MessageDefine::Msg_ScreenBlink]);
    EXPECT_EQ(Count(MessageDefine::Msg_StopCount), 1);

    auto booked = Config::GetSelfGrade(1, 1);
    ASSERT_NE(booked, nullptr);
    EXPECT_FALSE(booked->valid);
    EXPECT_EQ(booked->result, -1);
    EXPECT_EQ(booked->distance, -1.0f);
    EXPECT_EQ(booked->angle, -1.0f);
    EXPECT_TRUE(game->arrows1.empty());
    RunFor(0.05f);
    EXPECT_EQ(prepared.Get(), nullptr);
    // The camera flies to the player's target and the HUD shows a 0 before the opponent's turn.
    ASSERT_TRUE(StepUntil([this] { return Count(MessageDefine::Msg_ShowScoreAnim) == 1; }, 5.0f));
    EXPECT_EQ(Hud()->scoreImg->sprite(), engine::Resources::Load<engine::Sprite>("score/English/game_battle_num0"));
    ASSERT_TRUE(StepUntil([] { return Config::turn == 2 && Game()->startCount; }, 10.0f));
    // The opponent's turn has no warning.
    ASSERT_TRUE(StepUntil([] { return !Game()->startCount; }, 16.0f));
    EXPECT_EQ(Count(MessageDefine::Msg_ScreenBlink), 1);
}

TEST_F(OneVsOneGameTest, AReleaseJustBeforeTheClockRunsOutBooksTheRealArrow) {
    ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
    SingleHeroContrl* shooter = Game()->contrl1.Get();
    const engine::Vector2 at(540, 960);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
    ASSERT_TRUE(StepUntil([shooter] { return shooter->cameraFollowPos; }, 10.0f));
    ASSERT_TRUE(StepUntil([] { return Config::counter <= 0.2f; }, 15.0f));
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
    RunFor(0.5f);
    EXPECT_FALSE(Game()->startCount);
    EXPECT_EQ(Count(MessageDefine::Msg_StopCount), 0);
    auto booked = Config::GetSelfGrade(1, 1);
    ASSERT_NE(booked, nullptr);
    EXPECT_TRUE(booked->valid);
    EXPECT_GE(booked->result, 0);
}

TEST_F(OneVsOneGameTest, ALostDuelTakesTheRewardAnswerAndAnOfferOnlyForAKnownItem) {
    struct Case {
        int item;
        bool offer;
    };
    for (const Case& c : {Case{111, true}, Case{999, false}}) {
        SCOPED_TRACE(c.item);
        TearDown();
        SetUp();
        engine::Resources::Register(
            "json/fail", std::make_shared<engine::TextAsset>(
                             "fail", R"({"code":"200","success":"true","data":{"popup":true,"item_id":)" +
                                         std::to_string(c.item) + R"(,"price":"19.99","frame":1}})"));
        engine::Resources::Register(
            "json/result",
            std::make_shared<engine::TextAsset>(
                "result", R"({"code":"200","success":"true","data":{"current_coin":99999,"current_cash":888,)"
                          R"("popup":true,"special_time":77,"video_coin":40,"box_quality":3}})"));
        UserData::GetInstance()->SetCoin(500, true);
        Record(MessageDefine::Msg_CoinUpdate);
        Record(MessageDefine::Msg_CashUpdate);
        DuelBot bot({Arrow::TimeOut});
        DuelBot::Outcome out = bot.Play(1, 1, 1);
        engine::Resources::Unregister("json/fail");
        engine::Resources::Unregister("json/result");
        ASSERT_TRUE(out.ended) << out.Describe();
        EXPECT_EQ(Config::loseGift.has_value(), c.offer);
        ASSERT_TRUE(Config::rewardData);
        EXPECT_EQ(Config::rewardData->video_coin, 40);
        EXPECT_EQ(DataCache::Instance()->special_time, 77);
        EXPECT_TRUE(DataCache::Instance()->popup);
        // The balances stay the device's, and both counters are still told.
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), 500);
        EXPECT_EQ(Count(MessageDefine::Msg_CoinUpdate), 1);
        EXPECT_EQ(Count(MessageDefine::Msg_CashUpdate), 1);
    }
}

// At every distance a duel is shot from, in every arena, the player's own face stands in the middle of the
// aim view under its "You" board, and an arrow released the moment the sight is up, without turning,
// lands in its gold. A face that walks a path has the middle of its path in the middle of the view.
TEST_F(OneVsOneGameTest, AStraightShotFromTheCentredSightHitsTheOwnFacesGoldAtEveryDistance) {
    const float distances[] = {18, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    struct Case {
        int recording;
        bool walks;
    };
    // Recording 1 shoots at a still face, 12 at one walking up and down, 13 at one walking an S.
    const Case kinds[] = {{1, false}, {12, true}, {13, true}};
    int arena = 0;
    for (const Case& kind : kinds)
        for (float d : distances) {
            if (kind.walks && static_cast<int>(d) % 10 != 0) continue;
            arena = arena % 6 + 1;
            SCOPED_TRACE("recording " + std::to_string(kind.recording) + " in arena " + std::to_string(arena) +
                         " at " + std::to_string(static_cast<int>(d)) + " m");
            ASSERT_TRUE(DuelBot::Enter(arena, kind.recording, 1));
            // Every set at this distance and without wind.
            ASSERT_TRUE(Config::resData.has_value());
            for (OneRoundState& set : Config::resData->data.status) set = OneRoundState{d, 0.0f};
            ASSERT_TRUE(StepUntil([] { return Game() && Game()->startCount; }, 30.0f));
            OneVsOneGame* game = Game();
            ASSERT_NE(game->JianBa1(), nullptr);
            EXPECT_NEAR(game->JianBa1()->transform()->position().z, d, 1e-4f);
            engine::Transform* mark = game->JianBa1()->transform()->Find("ownMark");
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->gameObject()->activeInHierarchy());

            SingleHeroContrl* shooter = game->contrl1.Get();
            const engine::Vector2 at(540, 960);
            engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
            ASSERT_TRUE(StepUntil([shooter] { return shooter->cameraFollowPos; }, 10.0f));
            const std::optional<engine::Vector3> path = Config::CurTarget1->PathCentre();
            EXPECT_EQ(path.has_value(), kind.walks);
            const engine::Vector3 centre = path ? *path : Config::CurTarget1->GetTargetCenter(0)->position();
            const engine::Vector3 seen = engine::Camera::main()->WorldToScreenPoint(centre);
            EXPECT_NEAR(seen.x / static_cast<float>(engine::Screen::width()), 0.5f, 0.008f);
            EXPECT_NEAR(seen.y / static_cast<float>(engine::Screen::height()), 0.5f, 0.008f);
            EXPECT_GT(seen.z, 0.0f);
            engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
            ASSERT_TRUE(StepUntil([] { return Config::GetSelfGrade(1, 1) != nullptr; }, 2.0f));
            auto booked = Config::GetSelfGrade(1, 1);
            EXPECT_TRUE(booked->valid);
            if (!kind.walks) {
                EXPECT_GE(booked->result, 10) << "distance from the centre " << booked->distance;
            }
            EXPECT_FALSE(Config::ownArrowOnOtherFace);
            UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
            RunFor(0.1f);
        }
}
