// The scripted opponent archer on its own hand rig beside its own target: its timers per mode, the order of
// its shot messages, and where a recorded distance lands and how it is graded and booked.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneHeroContrl.h"
#include "duel/RealPVPGameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "gameplay/Breath.h"
#include "gameplay/GameShare.h"
#include "gameplay/ShotTestSupport.h"
#include "gameplay/TargetTestSupport.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;
using engine::Vector3;

namespace {

// The messages of the opponent's shot in the order they come, with their frame.
class ShotLog {
public:
    // Each line is the message id, followed by "(true)" or "(false)" when the payload is a bool,
    // so a test can compare order and state as plain strings. A Vector3 payload, the hit point, is
    // kept apart in hit.
    ShotLog() {
        for (const char* id : {MessageDefine::Msg_InOpration, MessageDefine::Msg_HitPos,
                               MessageDefine::Msg_EnableTargetMove, MessageDefine::Msg_Shoot}) {
            UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [this, id](const MsgData& d) {
                                                     std::string line = id;
                                                     if (const bool* b = std::any_cast<bool>(&d))
                                                         line += *b ? "(true)" : "(false)";
                                                     lines.push_back(line);
                                                     if (const Vector3* p = std::any_cast<Vector3>(&d)) hit = *p;
                                                 }));
        }
    }
    // The listeners hold a pointer to this log, so they must not outlive it. Dispose is called on
    // the shared message centre as a whole and not on these four entries.
    ~ShotLog() { UnsafeMsgCenter::Instance().Dispose(); }
    std::vector<std::string> lines;
    Vector3 hit;
};

}  // namespace

// Puts the opponent in seat 2 of a mode 3 duel. Mode and match data are static, so they are set
// before each test and put back after it; otherwise one test's mode would carry over into the
// next.
class OneVsOneHeroContrlTest : public ShotTest {
protected:
    void SetUp() override {
        ShotTest::SetUp();
        RealPVPGameData::ResetForTests();
        RealPVPGameData::other_index = 2;
        Config::Init();
        GameShare::CurMode = 3;
    }
    void TearDown() override {
        GameShare::CurMode = 1;
        RealPVPGameData::ResetForTests();
        ShotTest::TearDown();
    }
    // Seat 2's rig at its ready pose and its Basic target `distance` metres away; a recording of `shots`.
    OneVsOneHeroContrl* Opponent(std::vector<float> shots = {0.0f, 0.0f}, float distance = 18.0f,
                                 int pullSpeed = 1, const std::string& target = "Target_Basic") {
        // Target, recording and mode are in place before the component is added, so it finds a
        // complete match from its first frame.
        Config::CurTarget2 = SpawnTarget(target, Vector3(7, 0, distance));
        PvpCondom recording;
        // All four sets get the same shots, so a test need not care which set the opponent reads.
        recording.data.rounds.assign(4, OneRoundData{true, shots});
        recording.data.status.assign(4, OneRoundState{distance, 0.0f});
        Config::resData = recording;
        engine::GameObject* rig = engine::Instantiate(engine::Resources::Load("prefab/hero/bones"));
        rig->transform()->SetPosition(Vector3(6.83f, 1.7f, -0.24f));
        auto* opp = rig->AddComponent<OneVsOneHeroContrl>();
        BowLevel bow;
        bow.cate_id = 101;
        bow.pull_speed = pullSpeed;
        opp->SetEquipInfo(bow, SightLevel{}, ArrowLevel{});
        // Two frames let the component go through its first updates before a test arms it or looks
        // at its hand.
        Frames(2);
        return opp;
    }
};

TEST_F(OneVsOneHeroContrlTest, TheTimersFollowTheModeAndTheInjectedDraws) {
    struct Case {
        const char* why;
        int mode;
        bool recordedValid;
        // The injected draw: the low or the high end of every range.
        bool high;
        float pull, release;
    };
    // The pull time is drawn from 0.2 to 3.0 and the release from pull + 2.0 to 10.0, so the low
    // ends give 0.2 and 2.2, the high ends 3.0 and 10.0. A friend's shot that was not valid waits
    // until 18 and 20 seconds. The LAN duel pulls at 0.2 and keeps 20 as its limit, even with high
    // draws.
    const Case cases[] = {
        {"recorded opponent, early", 3, true, false, 0.2f, 2.2f},
        {"recorded opponent, late", 3, true, true, 3.0f, 10.0f},
        {"friend challenge with a recorded shot", 5, true, true, 3.0f, 10.0f},
        {"friend challenge with a shot never taken", 5, false, true, 18.0f, 20.0f},
        {"LAN duel waiting for the other phone", 4, true, true, 0.2f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        OneVsOneHeroContrl* opp = Opponent();
        GameShare::CurMode = c.mode;
        Config::oppRecordData.grades.assign(4, std::vector<std::shared_ptr<OneShotData>>(2));
        auto recorded = std::make_shared<OneShotData>();
        recorded->valid = c.recordedValid;
        // The opponent's first arrow of the first set, the one Ready looks up; its valid flag
        // separates the two friend challenge cases.
        Config::oppRecordData.grades[0][0] = recorded;
        std::vector<std::pair<float, float>> asked;
        // Replaces the random draw with one end of the range and notes the range asked for. It
        // refers to asked, which lives for one pass of the loop, so the opponent is destroyed
        // within the same pass.
        opp->uniform = [&asked, high = c.high](float a, float b) {
            asked.emplace_back(a, b);
            return high ? b : a;
        };
        opp->Ready();
        EXPECT_FLOAT_EQ(opp->pullTime, c.pull);
        EXPECT_FLOAT_EQ(opp->releaseTime, c.release);
        EXPECT_TRUE(opp->canOp);
        // A release below 15 marks the cases that really draw. The second range starts from the
        // first result: 2.2 after a pull at 0.2, 5.0 after a pull at 3.0.
        if (c.release < 15.0f) {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0], std::make_pair(0.2f, 3.0f));
            EXPECT_EQ(asked[1], std::make_pair(c.pull + 2.0f, 10.0f));
        }
        opp->UnReady();
        engine::Object::Destroy(opp->gameObject());
        GameShare::CurMode = 3;
        Frame();
    }
}

TEST_F(OneVsOneHeroContrlTest, ArmedItDrawsAtThePullTimeAndReleasesAtTheReleaseTimeInOrder) {
    OneVsOneHeroContrl* opp = Opponent({0.05f, 0.05f});
    // Taking the low end fixes the pull at 0.2 seconds and the release at 2.2.
    opp->uniform = [](float a, float) { return a; };
    ShotLog log;
    opp->Ready();
    float t = 0.0f;
    // Counts the time frame by frame up to the first message; the limit of 5 seconds keeps a
    // silent opponent from hanging the test.
    while (log.lines.empty() && t < 5.0f) {
        Frame();
        t += 1.0f / 60.0f;
    }
    EXPECT_NEAR(t, 0.2f, 2.0f / 60.0f);
    ASSERT_EQ(log.lines, std::vector<std::string>{"Msg_InOpration(true)"});
    // Runs the rest of the way to the release with two frames to spare: from t = 0.2 that is 2.0 *
    // 60 + 2 = 122 frames.
    Frames(static_cast<int>((2.2f - t) * 60.0f) + 2);
    // The whole list is compared, so the order counts: the hit point is known and the target is
    // told to stop before the shot is announced.
    const std::vector<std::string> released = {"Msg_InOpration(true)", "Msg_HitPos", "Msg_EnableTargetMove(false)",
                                               "Msg_Shoot"};
    EXPECT_EQ(log.lines, released);
    EXPECT_FALSE(opp->canOp);
    // The closing message follows about half a second after the release, within 31 frames.
    Frames(31);
    ASSERT_EQ(log.lines.size(), 5u);
    EXPECT_EQ(log.lines.back(), "Msg_InOpration(false)");

    // Armed again after a time-out without a release, it draws again.
    opp->Ready();
    opp->UnReady();
    opp->TimeOut();
    opp->Ready();
    // Fifteen frames are 0.25 seconds, past the pull at 0.2 and far short of the release, so
    // exactly one line joins the five.
    Frames(15);
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines.back(), "Msg_InOpration(true)");
}

TEST_F(OneVsOneHeroContrlTest, ARecordedDistanceIsGradedOnTheOpponentsTargetAndBooked) {
    struct Case {
        float distance;
        int grade;
    };
    // 0.85 lies on the basic board outside the rings, 1.5 off the board.
    const Case cases[] = {{0.05f, 11}, {0.2f, 8}, {0.8f, 1}, {0.85f, 0}, {1.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        RealPVPGameData::first_index = 1;
        Config::Init();
        Config::turn = 2;
        // Both arrows of a set get the same distance, so the grade does not depend on which of
        // them is taken.
        OneVsOneHeroContrl* opp = Opponent({c.distance, c.distance});
        opp->uniform = [](float a, float) { return a; };
        ShotLog log;
        opp->Ready();
        // 2.2 * 60 + 3 is 135 frames, just past the release, when the shot must already be booked.
        Frames(2.2f * 60 + 3);
        auto booked = Config::GetOppGrade(1, 1);
        ASSERT_NE(booked, nullptr);
        EXPECT_TRUE(booked->valid);
        EXPECT_EQ(booked->result, c.grade);
        EXPECT_NEAR(booked->distance, c.distance, 1e-4f);
        // The point sent is that distance from the centre, in the face's plane.
        const Vector3 centre = Config::CurTarget2->GetTargetCenter(0)->position();
        EXPECT_NEAR(Vector3::Distance(log.hit, centre), c.distance, 1e-4f);
        EXPECT_NEAR(log.hit.z, centre.z, 1e-4f);
        EXPECT_EQ(GameShare::HitCollider, c.grade >= 0);
        engine::Object::Destroy(opp->gameObject());
        // Opponent spawns a target on every call, so the old one goes as well; otherwise the next
        // pass would have two boards in the same place.
        engine::Object::Destroy(Config::CurTarget2->gameObject());
        Frame();
    }
}

TEST_F(OneVsOneHeroContrlTest, TheOpponentsBowAnimatesOneStepFasterAndHeavyBowsCarryTheirEffect) {
    OneVsOneHeroContrl* opp = Opponent({0.0f, 0.0f}, 18.0f, 1);
    auto* anim = opp->hand->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    // The speed is pull_speed plus one: 1 gives 2.0 here, and 3 gives 4.0 for the heavy bow below.
    EXPECT_FLOAT_EQ(anim->speed(), 2.0f);
    // A bow without an effect may have no effect root at all, which counts as no children.
    EXPECT_EQ(opp->hand->bowEffRoot ? opp->hand->bowEffRoot->childCount() : 0, 0);

    // The second rig is built by hand because Opponent fixes the bow at cate_id 101, and this
    // check needs neither target nor recording.
    engine::GameObject* rig = engine::Instantiate(engine::Resources::Load("prefab/hero/bones"));
    auto* heavy = rig->AddComponent<OneVsOneHeroContrl>();
    BowLevel bow;
    bow.cate_id = 122;
    bow.pull_speed = 3;
    heavy->SetEquipInfo(bow, SightLevel{}, ArrowLevel{});
    Frames(2);
    EXPECT_FLOAT_EQ(heavy->hand->GetComponent<engine::Animator>()->speed(), 4.0f);
    ASSERT_NE(heavy->hand->bowEffRoot, nullptr);
    EXPECT_EQ(heavy->hand->bowEffRoot->childCount(), 1);
}
