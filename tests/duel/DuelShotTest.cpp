// The duel's shot rules driving the shared shooter and arrow.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duel/DuelShotRules.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "gameplay/GameShare.h"
#include "gameplay/ShotTestSupport.h"
#include "gameplay/TargetTestSupport.h"
#include "shell/MessageDefine.h"

using engine::Vector3;

// Runs the shared shooter, arrow and shot camera with the duel's rules installed and checks who
// may shoot, what gets booked and where the camera goes. InstallDuel resets the static match
// state, fills in targets and distances and puts the rules in use; a test then sets the turn,
// round or grade it needs and drives the objects by input, by message or by direct calls. State
// set before InstallDuel is lost or overwritten, so the order matters. Results are read from
// OneVsOneGameConfig, from the objects themselves and from a Counter that listens on the message
// centre.
class DuelShotTest : public ShotTest {};

namespace {

using Config = OneVsOneGameConfig;

// A fresh match on the given targets, its sets `distance` metres away, under the duel's shot rules.
template <class Rules = DuelShotRules>
std::shared_ptr<Rules> InstallDuel(Target* mine, Target* theirs = nullptr, float distance = 10.0f) {
    // The match state is static and outlives a test case, so both resets run before the fields
    // below are filled in.
    RealPVPGameData::ResetForTests();
    Config::Init();
    Config::CurTarget1 = mine;
    Config::CurTarget2 = theirs;
    PvpCondom recording;
    // Four entries, one for each of the three ordinary sets and one for the shoot-off, all at the
    // same distance.
    recording.data.status.assign(4, OneRoundState{distance, 0.0f});
    Config::resData = recording;
    auto rules = std::make_shared<Rules>();
    ShotRules::Use(rules);
    GameShare::CurMode = 3;
    return rules;
}

}  // namespace

TEST_F(DuelShotTest, InADuelTheZoomSideFollowsTheTurnAndTheShooterStoresTheGrade) {
    struct Case {
        bool myTurn;
        Vector3 zoom;
    };
    const Case cases[] = {{true, {-6.95f, 1.71f, 0.1f}}, {false, {7.05f, 1.71f, 0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.myTurn);
        // Each row starts from an empty engine, so the scene has to be built again after this call
        // and no pointer from the row before may be used.
        engine::Engine::Reset();
        ShotScene& s = Scene();
        InstallDuel(s.target());
        // Turn 1 is the local player here and 2 the opponent, which is what moves the zoom from x
        // = -6.95 to x = 7.05.
        Config::turn = c.myTurn ? 1 : 2;
        ShotScene::Frame();
        s.Press();
        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        EXPECT_EQ(s.camera()->transform()->localPosition(), c.zoom);
        s.Release();
        ShotScene::Frame();
        // Seen from either side of the duel range the aim misses the test target; the shooter grades the
        // end of the ray on the local player's target all the same, and books it as the local player's.
        auto stored = Config::GetSelfCurrentGrade();
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(stored->valid);
        // A miss is a valid shot with result -1. The valid flag tells that an arrow was shot, not
        // that it scored.
        EXPECT_EQ(stored->result, -1);
        // The duel rules were put in use after the scene was built, so the scene's own rules must
        // not have counted this arrow.
        EXPECT_EQ(s.rules().arrowsUsed, 0);
    }
}

TEST_F(DuelShotTest, InADuelOnlyTheArrowOfThePlayerOnTurnTakesTheShot) {
    ShotScene& s = Scene();
    InstallDuel(s.target());
    ShotScene::Frame();
    ArrowCotrl* arrow = s.arrow();
    Vector3 aimed = s.target()->GetTargetCenter(0)->position();
    auto& centre = UnsafeMsgCenter::Instance();

    // The same two messages are sent on both turns. On the opponent's turn the local arrow has to
    // ignore them and stay at its resting place.
    Config::turn = 2;
    centre.RunListener(MessageDefine::Msg_HitPos, aimed);
    centre.RunListener(MessageDefine::Msg_Shoot);
    EXPECT_FALSE(arrow->shoot);
    EXPECT_EQ(arrow->transform()->localPosition(), Vector3(0, -5, 0));

    Config::turn = 1;
    // No aim ray is cast in this test, so the grade is booked by hand first. The arrow takes its
    // result of 9 from that booking and does not work it out from where it lands.
    auto grade = std::make_shared<OneShotData>();
    grade->valid = true;
    grade->result = 9;
    Config::SetCurrentGrade(grade);
    centre.RunListener(MessageDefine::Msg_HitPos, aimed);
    centre.RunListener(MessageDefine::Msg_Shoot);
    EXPECT_TRUE(arrow->shoot);
    EXPECT_EQ(arrow->result, 9);
    EXPECT_EQ(Config::CurGrade, 9);
    EXPECT_EQ(arrow->mode, 1);
    // The bound turns a flight that never ends into a failed assertion instead of a hanging test.
    ASSERT_TRUE(ShotScene::StepUntil([&] { return arrow->stay; }, 300));
    EXPECT_NEAR(arrow->Head->position().z, aimed.z, 1e-4f);
}

namespace {

// Counts the messages of the given ids.
class Counter {
public:
    // The listeners capture this, so a Counter must stay where it was built for as long as it is
    // registered.
    explicit Counter(std::vector<std::string> ids) : ids_(std::move(ids)) {
        for (const auto& id : ids_)
            UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [this, id](const MsgData&) { ++n[id]; }));
    }
    ~Counter() {
        // Lambdas cannot be compared, so an empty one is passed here and the removal relies on the
        // owner and the id to find the listener.
        for (const auto& id : ids_) UnsafeMsgCenter::Instance().Remove(id, funmsg(this, id, [](const MsgData&) {}));
    }
    // Reading an id that was not received creates an entry of 0, so a test can expect zero
    // messages without a special case.
    std::map<std::string, int> n;

private:
    std::vector<std::string> ids_;
};

// The set points as the duel controller would leave them.
class CountingDuelRules : public DuelShotRules {
public:
    // Overridden to count and do nothing else, so that the won sets written from the table are
    // still in place when the camera decides between the next turn and a shoot-off.
    void CalcBigScore() override { ++bigScoreCalls; }
    int bigScoreCalls = 0;
};

}  // namespace

TEST_F(DuelShotTest, TheCameraGoesBackToTheNextShootersSideAndHoldsReadyForAShootOff) {
    struct Case {
        const char* why;
        int side;
        int round, turnCount, p1, p2, mode, challengeSets;
        bool ready, shootOff;
        int bigScoreCalls;
    };
    // Only the rows with turnCount 3 end a set and call for the score. After set 3, 4:2 sends
    // Msg_Ready, while 3:3 starts the shoot-off animation instead; the two never come together.
    // Mode 5 is the friend challenge, where a level score leads to a shoot-off only if the
    // challenger's record has a fourth set.
    const Case cases[] = {
        {"mid-set, local player next", 1, 2, 1, 0, 0, 3, 3, true, false, 0},
        {"mid-set, opponent next", 2, 1, 2, 0, 0, 3, 3, true, false, 0},
        {"third set ends with one ahead", 1, 3, 3, 4, 2, 3, 3, true, false, 1},
        {"third set ends level", 1, 3, 3, 3, 3, 3, 3, false, true, 1},
        {"three-set friend challenge ends level", 1, 3, 3, 3, 3, 5, 3, true, false, 1},
        {"longer friend challenge ends level", 2, 3, 3, 3, 3, 5, 4, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Engine::Reset();
        // The shot camera alone: no practice range answers "Msg_Ready" by moving it on.
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->AddComponent<engine::Camera>();
        FollowTarget* cam = camera->AddComponent<FollowTarget>();
        auto duel = InstallDuel<CountingDuelRules>(nullptr);
        // Written after InstallDuel, whose Config::Init would otherwise run over the row's values.
        Config::round = c.round;
        Config::turnCount = c.turnCount;
        Config::Player1WonSet = c.p1;
        Config::Player2WonSet = c.p2;
        // The challenger's record holds that many sets.
        Config::oppRecordData.grades.assign(4, std::vector<std::shared_ptr<OneShotData>>(2));
        // The first arrow of a set is enough to mark it as recorded. With 3 the fourth row keeps
        // its null pointers, with 4 it is filled.
        for (int set = 0; set < c.challengeSets; ++set)
            Config::oppRecordData.grades[static_cast<size_t>(set)][0] = std::make_shared<OneShotData>();
        // A three-set friend challenge clears a shoot-off left from before.
        Config::willShootOff = c.mode == 5 && c.challengeSets == 3;
        // InstallDuel has set the mode to 3, so the row's own mode must come after it.
        GameShare::CurMode = c.mode;
        // Counting starts after the set-up and before the message, so the numbers cover just what
        // the camera's way back sets off.
        Counter seen({MessageDefine::Msg_Ready, MessageDefine::Msg_EnableTargetMove,
                      MessageDefine::Msg_ShowShootOffAnim});
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_CameraGoBack, c.side);
        ShotScene::Frames(30);

        engine::Transform* t = cam->transform();
        EXPECT_EQ(t->position(), c.side == 1 ? cam->ReadyPos1 : cam->ReadyPos2);
        EXPECT_NEAR(t->eulerAngles().y, c.side == 1 ? 0.0f : 6.0f, 1e-3f);
        EXPECT_EQ(seen.n[MessageDefine::Msg_Ready], c.ready ? 1 : 0);
        EXPECT_EQ(seen.n[MessageDefine::Msg_EnableTargetMove], 1);
        EXPECT_EQ(seen.n[MessageDefine::Msg_ShowShootOffAnim], c.shootOff ? 1 : 0);
        EXPECT_EQ(Config::willShootOff, c.shootOff);
        EXPECT_EQ(duel->bigScoreCalls, c.bigScoreCalls);
    }
}

TEST_F(DuelShotTest, TheCameraBooksAMissAtTheTargetOfThePlayerOnTurn) {
    struct Case {
        const char* why;
        bool timeOut;
        int turn, curGrade;
        bool collider;
        bool booked;
    };
    // For a time-out, a booking needs both a grade of 0 and no collider hit; either one alone
    // shows that the arrow has been dealt with. For a landed arrow the collider flag by itself
    // does not prevent the booking, as the opponent's miss shows.
    const Case cases[] = {
        {"landed miss", false, 1, -1, false, true},
        {"stuck arrow was booked by the arrow", false, 1, 0, true, false},
        {"opponent's miss", false, 2, -1, true, true},
        {"time-out without a shot", true, 1, 0, false, true},
        {"time-out after a hit", true, 1, 0, true, false},
        {"time-out with a grade", true, 2, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::Engine::Reset();
        ShotScene& s = Scene();
        // The opponent's target stands 14 to the right of x = -7 in the other face test and at z =
        // 18, matching the 18 metres given to InstallDuel below.
        Target* theirs = SpawnTarget("Target_Basic", Vector3(7, 0, 18));
        ASSERT_NE(theirs, nullptr);
        InstallDuel(s.target(), theirs, 18.0f);
        Config::turn = c.turn;
        Config::CurGrade = c.curGrade;
        GameShare::HitCollider = c.collider;
        ShotScene::Frame();
        Counter seen({MessageDefine::Msg_ScoreChange, MessageDefine::Msg_ShowScoreAnim});
        FollowTarget* cam = s.shotCamera();
        // The camera reaches the target in two ways: straight from a time-out with no flight to
        // follow, or by following an arrow and then stopping.
        if (c.timeOut) {
            cam->TimeOutMove();
        } else {
            cam->StartFollow();
            cam->StopAndLookAtTarget();
        }
        ShotScene::Frames(90);

        Target* watched = c.turn == 1 ? s.target() : theirs;
        Vector3 centre = watched->GetTargetCenter(0)->position();
        // The end pose is 2.5 in front of the centre and 0.4 to its side, measured from the target
        // of the player on turn. It holds for every row, whether or not a miss is booked.
        EXPECT_NEAR(Vector3::Distance(cam->transform()->position(), centre + Vector3(0.4f, 0.0f, -2.5f)), 0.0f,
                    1e-3f);
        // The score change and its animation go together: both are sent once or neither is sent.
        EXPECT_EQ(seen.n[MessageDefine::Msg_ScoreChange], c.booked ? 1 : 0);
        EXPECT_EQ(seen.n[MessageDefine::Msg_ShowScoreAnim], c.booked ? 1 : 0);
    }
}

TEST_F(DuelShotTest, TheNextArrowsCameraPoseIsOnTheSideOfTheShooterWhoFollows) {
    ShotScene& s = Scene();
    InstallDuel(s.target());
    FollowTarget* cam = s.shotCamera();
    for (int myIndex : {1, 2}) {
        for (int turn : {1, 2}) {
            SCOPED_TRACE(std::to_string(myIndex) + " " + std::to_string(turn));
            RealPVPGameData::my_index = myIndex;
            Config::turn = turn;
            cam->ResetPos();
            // The turn still names the player who has just shot, so the next shooter is the other
            // one. With my_index 1 and turn 2 the opponent has shot, and the camera goes to
            // ReadyPos1 for the local player.
            bool mineNext = turn != myIndex;
            EXPECT_EQ(cam->transform()->position(), mineNext ? cam->ReadyPos1 : cam->ReadyPos2);
            EXPECT_NEAR(cam->transform()->eulerAngles().y, mineNext ? 0.0f : 6.0f, 1e-3f);
        }
    }
}

TEST_F(DuelShotTest, AnArrowInTheRivalsFaceIsGradedFromTheOwnFaceAndMarkedSo) {
    ShotScene& s = Scene();
    Target* mine = SpawnTarget("Target_Basic", Vector3(-7, 0, 18));
    Target* theirs = SpawnTarget("Target_Basic", Vector3(7, 0, 18));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    auto rules = InstallDuel(mine, theirs, 18.0f);
    (void)s;
    ShotScene::Frame();
    Config::turn = 1;
    const Vector3 theirGold = theirs->GetTargetCenter(0)->position();
    // HitTarget names the face the ray struck, while the grade is still measured from the player's
    // own face. Setting it by hand replaces the ray.
    GameShare::HitTarget = theirs;
    rules->OnAimed(theirGold, true);
    EXPECT_TRUE(Config::ownArrowOnOtherFace);
    auto graded = Config::GetSelfCurrentGrade();
    ASSERT_NE(graded, nullptr);
    EXPECT_LT(graded->result, 1) << "14 m from the own face";

    const Vector3 ownGold = mine->GetTargetCenter(0)->position();
    // The second aim also proves that the mark is cleared again; a flag left from the first aim
    // would fail here.
    GameShare::HitTarget = mine;
    rules->OnAimed(ownGold, true);
    EXPECT_FALSE(Config::ownArrowOnOtherFace);
    // Ten or more, because a dead-centre arrow may be graded 10 or 11.
    EXPECT_GE(Config::GetSelfCurrentGrade()->result, 10);
}
