// The match state of a duel on this phone, as tables: set totals, set points, the shoot-off, the end of a
// match, the booking order of both seats and the completion of a recording.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "engine/Log.h"

using Config = OneVsOneGameConfig;

namespace {

// An arrow: a grade, or a shot that timed out (valid false, result -1, distance -1).
struct Arrow {
    bool shot = true;
    // -1 is a miss and 0 a frame hit; both add nothing to a set total.
    int grade = 0;
    // Decides the shoot-off, where the smaller value wins. Arrows of the ordinary sets can leave
    // it at 0.
    float distance = 0.0f;
};
// Shares the result -1 with a miss, so only the valid flag tells the two apart.
constexpr Arrow kTimeOut{false, -1, -1.0f};

// Makes a new record on each call, so no two slots share one. A time-out also gets the angle -1
// where a shot gets 0.
std::shared_ptr<OneShotData> Record(const Arrow& a) {
    auto r = std::make_shared<OneShotData>();
    r->valid = a.shot;
    r->result = a.grade;
    r->distance = a.distance;
    r->angle = a.shot ? 0.0f : -1.0f;
    return r;
}

// Drives the match state directly, without a scene. That state is static and outlives a test, so
// it is reset before and after each one, and a test calls NewMatch before it books arrows.
class DuelConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        RealPVPGameData::ResetForTests();
        GameShare::CurMode = 3;
    }
    void TearDown() override {
        RealPVPGameData::ResetForTests();
        // Puts the mode back to 1, so that tests run later in the same process don't inherit 3.
        GameShare::CurMode = 1;
        engine::Engine::Reset();
    }
    // The local player is always seat 1 and the opponent seat 2; only the opener varies. The seats
    // are written before Init, which starts the match.
    static void NewMatch(int firstIndex) {
        RealPVPGameData::first_index = firstIndex;
        RealPVPGameData::my_index = 1;
        RealPVPGameData::other_index = 2;
        Config::Init();
    }
    // One shot of the seat on turn, booked as the shooter would, then the counters' turn step.
    static void Shoot(const Arrow& a) {
        if (Config::turn == 1)
            Config::SetCurrentGrade(Record(a));
        else
            Config::SetCurrentGradeOpp(Record(a));
        // Comes after the booking, because the arrow has to be filed under the turn and round in
        // which it was shot.
        Config::AdvanceTurn();
    }
    // A whole set: own and opponent's arrows, in the order of the seats' turns.
    static void PlaySet(const Arrow (&own)[2], const Arrow (&opp)[2]) {
        // The seat is read again before each shot, so one loop serves both openers. With seat 2
        // opening, the order is opp[0], own[0], opp[1], own[1].
        for (int arrow = 0; arrow < 2; ++arrow)
            for (int i = 0; i < 2; ++i) Shoot(Config::turn == 1 ? own[arrow] : opp[arrow]);
    }
};

}  // namespace

TEST_F(DuelConfigTest, ASetTotalCountsMissesAndTimeOutsAsNothingAndANeverShotSetAsMinusOne) {
    struct Case {
        const char* why;
        // An empty optional leaves the slot untouched, which is not the same as a booked time-out:
        // two time-outs total 0, two untouched slots -1.
        std::optional<Arrow> first, second;
        int total;
    };
    const Case cases[] = {
        {"two rings", Arrow{true, 9}, Arrow{true, 10}, 19},
        {"a miss counts 0", Arrow{true, -1}, Arrow{true, 10}, 10},
        {"a frame hit counts 0", Arrow{true, 0}, Arrow{true, 11}, 11},
        {"two time-outs are 0, not -1", kTimeOut, kTimeOut, 0},
        {"one arrow booked so far", Arrow{true, 7}, std::nullopt, 7},
        {"not shot", std::nullopt, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NewMatch(1);
        Config::round = 2;
        // Writes the slots directly and skips the booking. The arrays count sets from 0 and the
        // total functions from 1, so index 1 here is set 2 below.
        if (c.first) Config::Player1Grades[1][0] = Record(*c.first);
        if (c.second) Config::Player1Grades[1][1] = Record(*c.second);
        EXPECT_EQ(Config::GetRoundTotalScoreSelf(2), c.total);
        // The opponent's slots stay untouched in each row, so its total must be -1 whatever the
        // local player shot.
        EXPECT_EQ(Config::GetRoundTotalScoreOpp(2), -1);
    }
}

// A won set gives its winner one point and a drawn set gives one to both. After set 2 only a 2:0
// ends the match, while 2:1 and 2:2 go on; after set 3 any lead ends it and a 3:3 leads to the
// shoot-off.
TEST_F(DuelConfigTest, SetPointsAndTheEndOfTheMatchFollowTheSetsAsTheyArePlayed) {
    // Per set: own arrows, opponent's arrows; after every set the set points and whether it is decided.
    struct Set {
        Arrow own[2];
        Arrow opp[2];
        int p1, p2;
        bool decided;
    };
    struct Case {
        const char* why;
        int firstIndex;
        std::vector<Set> sets;
    };
    const Arrow x{true, 11}, nine{true, 9}, miss{true, -1};
    // In the second row 18 against 22 makes 0:1. Two time-outs against two misses are 0 against 0,
    // a draw, so 1:2 and no end yet. Then 9 against 11 makes 1:3, which ends the match.
    const Case cases[] = {
        {"two won sets end the match after set 2",
         1,
         {{{x, x}, {nine, nine}, 1, 0, false}, {{x, nine}, {nine, miss}, 2, 0, true}}},
        {"a lost lead of two after set 3 ends it, the opponent opening",
         2,
         {{{nine, nine}, {x, x}, 0, 1, false}, {{kTimeOut, kTimeOut}, {miss, miss}, 1, 2, false},
          {{miss, nine}, {x, miss}, 1, 3, true}}},
        {"two drawn sets give both cups and go on to set 3",
         1,
         {{{x, nine}, {nine, x}, 1, 1, false}, {{nine, nine}, {nine, nine}, 2, 2, false},
          {{x, x}, {x, nine}, 3, 2, true}}},
        {"a won and a drawn set go on",
         2,
         {{{x, x}, {nine, x}, 1, 0, false}, {{nine, x}, {x, nine}, 2, 1, false},
          {{nine, nine}, {x, nine}, 2, 2, false}}},
        {"three drawn sets lead to the shoot-off",
         1,
         {{{x, x}, {x, x}, 1, 1, false}, {{miss, kTimeOut}, {miss, miss}, 2, 2, false},
          {{nine, x}, {x, nine}, 3, 3, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NewMatch(c.firstIndex);
        for (size_t i = 0; i < c.sets.size(); ++i) {
            SCOPED_TRACE("set " + std::to_string(i + 1));
            const Set& set = c.sets[i];
            PlaySet(set.own, set.opp);
            // The last arrow of the set already recomputed the points.
            EXPECT_EQ(Config::Player1WonSet, set.p1);
            EXPECT_EQ(Config::Player2WonSet, set.p2);
            // The turn step after the last arrow has already moved on, so after the first set (i =
            // 0) the round is 2.
            EXPECT_EQ(Config::round, static_cast<int>(i) + 2);
            EXPECT_EQ(Config::DecideAfterSet(), set.decided);
            // Asking for the decision must not award the set a second time.
            EXPECT_EQ(Config::Player1WonSet, set.p1);
            EXPECT_EQ(Config::turn, c.firstIndex) << "the opening seat opens every set";
        }
    }
}

TEST_F(DuelConfigTest, TheShootOffGoesToTheNearerArrowATieToTheLocalPlayerAndAShotArrowBeatsATimedOutOne) {
    struct Case {
        const char* why;
        Arrow own, opp;
        int p1, p2;
    };
    // A time-out carries the distance -1, smaller than any real one, so comparing distances alone
    // would let it win. The rows with one time-out make sure that a shot arrow goes first, even a
    // miss at 2.0.
    const Case cases[] = {
        {"nearer wins", {true, 10, 0.0412f}, {true, 10, 0.0813f}, 4, 3},
        {"farther loses", {true, 10, 0.0813f}, {true, 11, 0.0412f}, 3, 4},
        {"an exact tie goes to the local player", {true, 11, 0.031f}, {true, 11, 0.031f}, 4, 3},
        {"a timed-out own arrow loses to a miss", kTimeOut, {true, -1, 1.5f}, 3, 4},
        {"a shot own arrow beats a timed-out one", {true, -1, 2.0f}, kTimeOut, 4, 3},
        {"two timed-out arrows give each a point", kTimeOut, kTimeOut, 4, 4},
    };
    const Arrow x{true, 11};
    // Each row runs with both openers, so the tie rule has to follow the seat and not the order of
    // the shots.
    for (int firstIndex : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + ", seat " + std::to_string(firstIndex) + " opening");
            NewMatch(firstIndex);
            // Three sets of 22 against 22 are all drawn and give 3:3, the only way here into round
            // 4.
            for (int set = 0; set < 3; ++set) PlaySet({x, x}, {x, x});
            ASSERT_FALSE(Config::DecideAfterSet());
            ASSERT_EQ(Config::round, 4);
            Shoot(Config::turn == 1 ? c.own : c.opp);
            // One arrow of the shoot-off alone is never scored.
            EXPECT_EQ(Config::Player1WonSet + Config::Player2WonSet, 6);
            Shoot(Config::turn == 1 ? c.own : c.opp);
            EXPECT_EQ(Config::Player1WonSet, c.p1);
            EXPECT_EQ(Config::Player2WonSet, c.p2);
            EXPECT_EQ(Config::round, 5);
            EXPECT_TRUE(Config::DecideAfterSet());
            // A win needs strictly more points: the 4:4 after two time-outs ends the match but is
            // not a win.
            EXPECT_EQ(Config::IsWin(), c.p1 > c.p2);
        }
    }
}

TEST_F(DuelConfigTest, TheSeatThatClosesASetRecomputesThePointsAndTheSlotsFollowTheShotNumber) {
    // The opponent opens: its second arrow fills slot 1 without recomputing, the local player's closes.
    NewMatch(2);
    engine::LogCapture logs;
    // Counts the matching log lines since the capture began, so the number is a running total: 0
    // after three arrows, 1 after the fourth.
    auto recomputed = [&logs] {
        int n = 0;
        for (const engine::LogLine& l : logs.Lines())
            if (l.text.find("1局 _______") != std::string::npos) ++n;
        return n;
    };
    const Arrow x{true, 11}, eight{true, 8};
    Shoot(eight);
    Shoot(x);
    Shoot(eight);
    // The third arrow of the match is the opponent's second and lands in slot 1, yet the set is
    // still open and no points may change.
    EXPECT_EQ(Config::Player2Grades[0][1]->result, 8);
    EXPECT_EQ(recomputed(), 0);
    EXPECT_EQ(Config::Player1WonSet, 0);
    Shoot(x);
    EXPECT_EQ(Config::Player1Grades[0][1]->result, 11);
    EXPECT_EQ(recomputed(), 1);
    // 22 against 16 wins the set for the local player.
    EXPECT_EQ(Config::Player1WonSet, 1);

    struct Slot {
        int round, shot, slot;
    };
    // In a set, shots 1 and 2 are each seat's first arrow and go to slot 0, shots 3 and 4 to slot
    // 1. The shoot-off has one arrow per seat, so in round 4 even shot 3 stays in slot 0.
    const Slot slots[] = {{1, 1, 0}, {1, 2, 0}, {2, 3, 1}, {3, 4, 1}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}};
    for (const Slot& s : slots) {
        Config::round = s.round;
        EXPECT_EQ(Config::TurnIndex(s.shot), s.slot) << "round " << s.round << " shot " << s.shot;
    }
}

TEST_F(DuelConfigTest, TheTargetDistanceIsTheSetsAndTheShootOffKeepsItsOwn) {
    PvpCondom recording;
    recording.data.status = {{18, 0.1f}, {20, -0.3f}, {25, 0.5f}, {30, -1}};
    // Stores the recording that the distances are read from; the Init inside NewMatch must leave
    // it in place.
    Config::CheckData(recording);
    NewMatch(1);
    // The round reaches 5 once the shoot-off is over. It must then still give the fourth distance,
    // 30, and not read past the end of the list.
    const float want[] = {18, 20, 25, 30, 30};
    for (int round = 1; round <= 5; ++round) {
        Config::round = round;
        EXPECT_EQ(Config::GetTargetDistance(), want[round - 1]) << "round " << round;
    }
}

TEST_F(DuelConfigTest, CheckDataFillsMissingDistancesInsideTheRingsAndPadsShortRecordings) {
    struct Case {
        const char* why;
        std::vector<OneRoundData> rounds;
        std::vector<OneRoundState> status;
        // Per set, the recorded distances that must stay as they were (empty: drawn).
        std::vector<std::vector<float>> kept;
    };
    // In the second row the recorded 0.0 has to survive as a real distance, and so does 0.9,
    // though it lies outside the range for drawn ones. In the third row the first set keeps its
    // 0.1 and gets only its second arrow drawn.
    const Case cases[] = {
        {"every set marked not valid", {{false, {}}, {false, {}}, {false, {}}, {false, {}}}, {}, {{}, {}, {}, {}}},
        {"valid sets stay, an invalid one is drawn even with stale values",
         {{true, {0.1f, 0.2f}}, {false, {0.3f, 0.3f}}, {true, {0.0f, 0.9f}}, {true, {0.05f}}},
         {{18, 0}, {20, 0}, {25, 0}, {25, 0}},
         {{0.1f, 0.2f}, {}, {0.0f, 0.9f}, {0.05f}}},
        {"a valid set short of an arrow, and a short list of sets",
         {{true, {0.1f}}, {true, {}}},
         {{30, 0.4f}},
         {{0.1f}, {}, {}, {}}},
        {"no sets at all", {}, {}, {{}, {}, {}, {}}},
    };
    // A fixed seed makes the drawn distances the same on every run.
    engine::Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PvpCondom recording;
        recording.data.rounds = c.rounds;
        recording.data.status = c.status;
        Config::CheckData(recording);
        ASSERT_TRUE(Config::resData);
        const PvpData& data = Config::resData->data;
        // Four sets and four conditions must exist whatever came in; the fixed indexes below rely
        // on it, so a wrong size stops the test here.
        ASSERT_EQ(data.rounds.size(), 4u);
        ASSERT_EQ(data.status.size(), 4u);
        for (size_t set = 0; set < 4; ++set) {
            SCOPED_TRACE("set " + std::to_string(set + 1));
            const std::vector<float>& shots = data.rounds[set].shots;
            // Two arrows per set, but one for the shoot-off at index 3.
            ASSERT_GE(shots.size(), set == 3 ? 1u : 2u) << "every arrow the opponent shoots has a distance";
            const std::vector<float>& kept = c.kept[set];
            for (size_t i = 0; i < shots.size(); ++i) {
                // Recorded distances keep their places at the front, and whatever follows them was
                // drawn and is checked only for its range.
                if (i < kept.size()) {
                    EXPECT_EQ(shots[i], kept[i]);
                } else {
                    EXPECT_GE(shots[i], 0.0f);
                    // Inside ring 1 for a set, inside the 5 for the shoot-off.
                    EXPECT_LE(shots[i], set == 3 ? 0.5f : 0.8f);
                }
            }
        }
        // The last condition given stands for the missing ones.
        EXPECT_EQ(data.status[3].distance, c.status.empty() ? 18.0f : c.status.back().distance);
    }
}
