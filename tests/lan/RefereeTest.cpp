// The LAN referee on a fake clock: whole matches with set points and the shoot-off, the 30-second shot
// clock, liveness, the emoji queue, refused reports, and the settlement hand-over.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "duel/DuelRules.h"
#include "lan/GameController.h"

using WifiPvp::GameController;

namespace {

class RefereeTest : public ::testing::Test {
protected:
    // Seconds, moved by hand. The referee reads it through a callback that holds `this`, so a
    // change takes effect at its next call.
    int64_t now = 1'700'000'000;
    int uploads = 0;
    bool loggedIn = true;
    // Optional so that Make can replace the referee in the middle of a test. References into the
    // old one, such as those from Stored, are dead after that.
    std::optional<GameController> ref;

    void SetUp() override { Make(); }

    // Builds a referee with no room from the current `loggedIn`, which must therefore be set
    // before the call. Neither `now` nor `uploads` is reset, so a loop that counts uploads has to
    // clear the counter itself.
    void Make() {
        GameController::Services s;
        s.clock = [this] { return now; };
        s.loggedIn = loggedIn;
        // One entry for each of the three sets and one for the shoot-off. The first value rises by
        // 6 per round: 18, 24, 30 and 36.
        s.rounds = [](int) {
            std::array<OneRoundState, 4> r{};
            for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = {18.0f + 6.0f * static_cast<float>(i), 1.5f};
            return r;
        };
        s.target = [](int) { return TargetData{"Target_Basic", 0.5f}; };
        s.onShouldUpload = [this] { ++uploads; };
        ref.emplace(s);
    }

    // The 100000 coins are the balance that the settlement tests compare with, and entry 3 is the
    // room's arena in the join test.
    static SinglePlayerData Card(const std::string& id, int bet = 500) {
        SinglePlayerData c;
        c.user_id = id;
        c.user_name = id;
        c.device_id = "device-" + id;
        c.bet = bet;
        c.entry_id = 3;
        c.total_coin = 100000;
        return c;
    }

    // Brings the referee to shot 1 of set 1 with its clock running from `now`. The second ready
    // starts the match. The stake comes from the host's card alone: the guest's card keeps 500
    // even when `bet` is 0.
    void OpenMatch(int bet = 500) {
        ref->CreateRoom(Card("host", bet));
        ASSERT_EQ(ref->JoinRoom(Card("guest")), GameController::JoinResult::Joined);
        EXPECT_FALSE(ref->RoomReady(1).isStart);
        EXPECT_TRUE(ref->RoomReady(2).isStart);
    }

    // Sets all play with the same distance unless a test passes another, since only the shoot-off
    // is decided by distance.
    static OneShotData Hit(int grade, float distance = 0.1f) {
        OneShotData s;
        s.valid = true;
        s.result = grade;
        s.distance = distance;
        s.angle = 45.0f;
        return s;
    }

    std::string Report(int seat, int round, int shoot, std::optional<OneShotData> shot) {
        return ref->SaveScore({shot, seat, round, shoot}).code;
    }
    // A query is a report without a shot. `seat` is the one asking, while `round` and `shoot` name
    // the shot it asks about.
    std::string Query(int seat, int round, int shoot) { return ref->GetScore({std::nullopt, seat, round, shoot}).code; }

    // The current shot, reported by the seat whose shot it is; the other seat then learns of it.
    void Shoot(int grade, float distance = 0.1f) {
        // Both are copied first, because reporting or querying can move the referee on and the
        // query must still name the shot just reported.
        const int round = ref->currentRound, shoot = ref->currentShoot;
        // Shots 1 and 3 belong to seat 1, shots 2 and 4 to seat 2. With seats 1 and 2, `3 - seat`
        // is the other one.
        const int seat = DuelRules::SeatOfShot(shoot);
        ASSERT_EQ(Report(seat, round, shoot, Hit(grade, distance)), "200") << round << "/" << shoot;
        ASSERT_EQ(Query(3 - seat, round, shoot), "200") << round << "/" << shoot;
    }

    // Seats and rounds count from 1, arrows from 0. Shot 3 of a set is thus seat 1's arrow 1, and
    // shot 4 is seat 2's arrow 1. An empty optional means the arrow has neither been shot nor
    // timed out.
    const std::optional<OneShotData>& Stored(int seat, int round, int arrow) {
        return ref->GetPlayer(seat).score[static_cast<size_t>(round - 1)][static_cast<size_t>(arrow)];
    }
};

}  // namespace

TEST_F(RefereeTest, WholeMatchesEndWhenTheRulesSayWithTheirSetPointsAndWinner) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> sets;  // grades of shots 1..4: seat 1, seat 2, seat 1, seat 2
        // Distances of seat 1's and seat 2's single arrows; empty when the match must end within
        // the sets.
        std::optional<std::array<float, 2>> shootOff;
        int points1, points2;
        // The winning seat, or 0 for a level match.
        int winner;
    };
    // A won set gives one point and a drawn set one to each seat. In the miss case set 1 is 10
    // against 10, a draw only because -1 counts as 0; then 18 against 20 and 0 against 20 make it
    // 1 to 3. In the first shoot-off case the sets give 1-1, 1-2 and 2-2, and the nearer arrow
    // makes it 3-2.
    const Case cases[] = {
        {"two won sets end the match after set 2", {{10, 9, 10, 9}, {10, 9, 10, 9}}, {}, 2, 0, 1},
        {"a drawn and two won sets", {{10, 10, 9, 9}, {10, 9, 10, 9}, {10, 8, 10, -1}}, {}, 3, 1, 1},
        {"a miss counts nothing", {{10, 10, -1, 0}, {9, 10, 9, 10}, {0, 10, 0, 10}}, {}, 1, 3, 2},
        {"level after set 3, the nearer shoot-off arrow wins",
         {{10, 10, 10, 10}, {9, 10, 9, 10}, {10, 9, 10, 9}}, std::array<float, 2>{0.4f, 0.5f}, 3, 2, 1},
        {"the joiner's nearer shoot-off arrow", {{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}},
         std::array<float, 2>{0.5f, 0.4f}, 3, 4, 2},
        {"an equal shoot-off ends level", {{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}},
         std::array<float, 2>{0.2f, 0.2f}, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uploads = 0;
        Make();
        OpenMatch();
        for (size_t set = 0; set < c.sets.size(); ++set) {
            // Checked before each set, so a match that ends too early fails here and not only in
            // the final score.
            EXPECT_FALSE(ref->IsGameOver()) << "set " << set + 1;
            for (int grade : c.sets[set]) Shoot(grade);
        }
        if (c.shootOff) {
            ASSERT_FALSE(ref->IsGameOver());
            ASSERT_EQ(ref->currentRound, 4);
            // Both arrows have grade 10, so only the distance can separate them. Equal distances
            // give each seat a point, as in 3-3 becoming 4-4.
            Shoot(10, (*c.shootOff)[0]);
            Shoot(10, (*c.shootOff)[1]);
        }
        EXPECT_TRUE(ref->IsGameOver());
        EXPECT_TRUE(ref->players[0].isGameOver && ref->players[1].isGameOver);
        EXPECT_EQ(ref->players[0].bigScore, c.points1);
        EXPECT_EQ(ref->players[1].bigScore, c.points2);
        EXPECT_EQ(ref->winner, c.winner);
        // A level match has nothing to settle; a won one waits for the upload.
        EXPECT_EQ(uploads, c.winner ? 1 : 0);
        EXPECT_EQ(ref->CheckFinish(1).isFinished, c.winner == 0);
    }
}

TEST_F(RefereeTest, TheShotClockAcceptsAReportAtThirtySecondsAndTimesItOutAtThirtyOne) {
    struct Case {
        int elapsed;
        const char* code;
    };
    for (const Case& c : {Case{30, "200"}, Case{31, "1003"}}) {
        SCOPED_TRACE(c.elapsed);
        Make();
        OpenMatch();
        // The clock has run since the second ready in OpenMatch, so this is the full age of shot
        // 1. The limit includes second 30.
        now += c.elapsed;
        EXPECT_EQ(Report(1, 1, 1, Hit(9)), c.code);
        // The late grade of 9 is thrown away and an empty record stored in its place, which the
        // other seat's query can then find.
        if (std::string(c.code) == "1003") {
            ASSERT_TRUE(Stored(1, 1, 0).has_value());
            EXPECT_FALSE(Stored(1, 1, 0)->valid);
            EXPECT_EQ(Stored(1, 1, 0)->result, 0);
            EXPECT_EQ(Stored(1, 1, 0)->distance, -1.0f);
            EXPECT_EQ(Stored(1, 1, 0)->angle, -1.0f);
            EXPECT_EQ(ref->currentShoot, 1) << "a late report does not move the match on";
        } else {
            EXPECT_EQ(Stored(1, 1, 0)->result, 9);
        }
    }
}

TEST_F(RefereeTest, TheOpponentsQueryMovesPastATimedOutShotAndTheNextShotHasAFullClock) {
    OpenMatch();
    now += 31;
    // The waiting seat learns the opponent timed out; the referee moves on and restarts the clock.
    auto reply = ref->GetScore({std::nullopt, 2, 1, 1});
    EXPECT_EQ(reply.code, "1006");
    EXPECT_EQ(reply.data.currentShoot, 2);
    EXPECT_FALSE(Stored(1, 1, 0)->valid);
    // By now 61 seconds have passed since the match began. The report is accepted only because the
    // query gave shot 2 a clock of its own, which is now at exactly 30.
    now += 30;
    EXPECT_EQ(Report(2, 1, 2, Hit(8)), "200");
}

TEST_F(RefereeTest, TheLastShotOfASetTimingOutCountsTheSetThenAndThere) {
    OpenMatch();
    Shoot(10);
    Shoot(10);
    Shoot(10);
    // Seat 2 never shoots its second arrow: seat 1's query times it out and the set goes to seat 1.
    now += 31;
    // Seat 1 has 20 and seat 2 has 10 plus an arrow that counts nothing, so the time-out alone
    // must both close the set and give the point.
    EXPECT_EQ(Query(1, 1, 4), "1006");
    EXPECT_EQ(ref->players[0].bigScore, 1);
    EXPECT_EQ(ref->players[1].bigScore, 0);
    EXPECT_EQ(ref->currentRound, 2);
}

TEST_F(RefereeTest, TwoTimedOutShootOffArrowsEndLevelAndNothingIsUploaded) {
    OpenMatch();
    // Twelve shots are three sets of four, all drawn at 20 to 20, which leaves 3-3 and leads to
    // the shoot-off.
    for (int i = 0; i < 12; ++i) Shoot(10);
    ASSERT_EQ(ref->currentRound, 4);
    now += 31;
    // The two calls share one time-out: the late report stores the empty arrow but stays on the
    // shot, and the other seat's query then moves the match on. For the second arrow the query
    // does both.
    EXPECT_EQ(Report(1, 4, 1, Hit(10)), "1003");
    EXPECT_EQ(Query(2, 4, 1), "1006");
    now += 31;
    EXPECT_EQ(Query(1, 4, 2), "1006");
    EXPECT_TRUE(ref->IsGameOver());
    EXPECT_EQ(ref->winner, 0);
    EXPECT_EQ(ref->players[0].bigScore, ref->players[1].bigScore);
    EXPECT_EQ(uploads, 0);
    EXPECT_TRUE(ref->CheckFinish(2).isFinished);
}

TEST_F(RefereeTest, AQueryBeforeAnyReadyDoesNotTimeTheOpeningSeatOut) {
    OpenMatch();
    now += 10;
    // The clock runs from the start of the match, not from zero.
    EXPECT_EQ(Query(2, 1, 1), "201");
    EXPECT_FALSE(Stored(1, 1, 0).has_value());
}

TEST_F(RefereeTest, AQueryAboutTheAskersOwnTurnNeverTimesTheOpponentOut) {
    OpenMatch();
    EXPECT_EQ(Report(1, 1, 1, Hit(10)), "200");
    // Shot 2 is seat 2's; its late query about shot 1 must not overwrite seat 1's arrow with a time-out.
    now += 31;
    // The time limit has passed for shot 2, which is the asker's own. The query must just hand out
    // the stored arrow of shot 1 and leave the match on shot 2.
    EXPECT_EQ(Query(2, 1, 1), "200");
    ASSERT_TRUE(Stored(1, 1, 0).has_value());
    EXPECT_TRUE(Stored(1, 1, 0)->valid);
    EXPECT_EQ(Stored(1, 1, 0)->result, 10);
    EXPECT_EQ(ref->currentShoot, 2);
}

TEST_F(RefereeTest, ReadyRestartsTheClockOncePerSeatAndSet) {
    OpenMatch();
    ref->GameReady(1);
    ref->GameReady(2);
    now += 20;
    // Re-sent readies in the same set do not buy time.
    ref->GameReady(1);
    ref->GameReady(2);
    now += 11;
    EXPECT_EQ(Report(1, 1, 1, Hit(10)), "1003");
}

TEST_F(RefereeTest, LearningTheOpponentsShotStartsTheTurnOncePerShot) {
    OpenMatch();
    EXPECT_EQ(Report(1, 1, 1, Hit(10)), "200");
    now += 10;
    EXPECT_EQ(Query(2, 1, 1), "200");  // seat 2's turn starts now
    now += 20;
    EXPECT_EQ(Query(2, 1, 1), "200");  // asking again does not restart it
    // From the first query to the report it is 20 + 11 = 31 seconds, hence 1003. A restart at the
    // second query would leave only 11.
    now += 11;
    EXPECT_EQ(Report(2, 1, 2, Hit(9)), "1003");
}

TEST_F(RefereeTest, ReportsThatAreOutOfStepOrImplausibleAreRefusedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Takes every field as given, unlike Hit, so the cases can build shots that no honest aim
    // would produce.
    auto shot = [](bool valid, int grade, float distance, float angle) {
        OneShotData s;
        s.valid = valid;
        s.result = grade;
        s.distance = distance;
        s.angle = angle;
        return s;
    };
    struct Case {
        const char* name;
        int seat, round, shoot;
        std::optional<OneShotData> data;
    };
    const Case cases[] = {
        {"a later shot", 1, 1, 3, shot(true, 10, 0.1f, 0)},
        {"another set", 1, 2, 1, shot(true, 10, 0.1f, 0)},
        {"an odd shot from seat 2", 2, 1, 1, shot(true, 10, 0.1f, 0)},
        {"no shot", 1, 1, 1, std::nullopt},
        {"a grade above the X", 1, 1, 1, shot(true, 12, 0.1f, 0)},
        {"a grade below a miss", 1, 1, 1, shot(true, -2, 0.1f, 0)},
        {"a negative distance", 1, 1, 1, shot(true, 10, -0.1f, 0)},
        {"a distance that is no number", 1, 1, 1, shot(true, 10, nan, 0)},
        {"an infinite distance", 1, 1, 1, shot(true, 10, inf, 0)},
        {"an infinite angle", 1, 1, 1, shot(true, 10, 0.1f, inf)},
        {"a timed-out shot with a grade", 1, 1, 1, shot(false, 10, -1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new referee for each case, so a shot wrongly stored by one case cannot hide or cause a
        // failure in the next.
        Make();
        OpenMatch();
        // A refusal with 1004 leaves the shot open for a proper report. That differs from 1003,
        // which fills the arrow with a time-out record.
        EXPECT_EQ(Report(c.seat, c.round, c.shoot, c.data), "1004");
        EXPECT_EQ(ref->currentRound, 1);
        EXPECT_EQ(ref->currentShoot, 1);
        EXPECT_FALSE(Stored(1, 1, 0).has_value());
        EXPECT_FALSE(Stored(2, 1, 0).has_value());
    }
    // An even shot from seat 1 is seat 2's to report.
    Make();
    OpenMatch();
    Shoot(10);
    EXPECT_EQ(Report(1, 1, 2, Hit(10)), "1004");
    // The phone's own time-out record is a shot it may report.
    EXPECT_EQ(Report(2, 1, 2, shot(false, -1, -1, -1)), "200");
}

TEST_F(RefereeTest, NothingChangesOnceTheMatchIsOver) {
    OpenMatch();
    // Two sets of 20 to 18 make it 2-0, which ends the match without a third set.
    for (int grade : {10, 9, 10, 9, 10, 9, 10, 9}) Shoot(grade);
    ASSERT_TRUE(ref->IsGameOver());
    // Read after the end, so the calls below name the place where the referee stopped and not one
    // that is merely out of step.
    const int round = ref->currentRound, shoot = ref->currentShoot;
    EXPECT_EQ(Report(1, round, shoot, Hit(10)), "1004");
    now += 100;
    // 100 seconds is far past the shot limit, yet the answer is 201 and not 1006: a finished match
    // no longer times anyone out.
    EXPECT_EQ(Query(2, round, shoot), "201");
    EXPECT_FALSE(Stored(1, round, 0).has_value());
    EXPECT_EQ(uploads, 1);
}

TEST_F(RefereeTest, QueriesMoreThanOneShotAwayAreOutOfStep) {
    OpenMatch();
    Shoot(10);
    // Seat 1 waits for shot 2 now; shots 1 to 3 are within one of it.
    EXPECT_EQ(Query(1, 1, 4), "1004");
    EXPECT_EQ(Query(1, 2, 1), "1004");
    EXPECT_EQ(Query(1, 1, 3), "201");
    EXPECT_EQ(Query(1, 9, 1), "1004");
}

TEST_F(RefereeTest, ASeatSilentForFiveSecondsLeavesTheRoomSeenOnTheNextBeat) {
    OpenMatch();
    // Seat 2's last sign of life. Four seconds later it still counts as present; at exactly five
    // it does not.
    ref->UpdateHeartBeat(2);
    now += 4;
    EXPECT_EQ(ref->UpdateHeartBeat(1).data.playerCount, 2);
    now += 1;
    // The beat that finds the other seat silent still reports the count before its check.
    EXPECT_EQ(ref->UpdateHeartBeat(1).data.playerCount, 2);
    EXPECT_FALSE(ref->GetPlayer(2).isIn);
    EXPECT_EQ(ref->UpdateHeartBeat(1).data.playerCount, 1);
}

TEST_F(RefereeTest, AfterTheEndASilentSeatKeepsTheCount) {
    OpenMatch();
    for (int grade : {10, 9, 10, 9, 10, 9, 10, 9}) Shoot(grade);
    ref->UpdateHeartBeat(2);
    // Twice the silence that would empty the seat during a match. Two beats are needed to see it,
    // as the first reports the count from before its own check.
    now += 10;
    ref->UpdateHeartBeat(1);
    EXPECT_EQ(ref->UpdateHeartBeat(1).data.playerCount, 2);
}

TEST_F(RefereeTest, EmojiReachTheOtherSeatOnePerBeatInOrder) {
    OpenMatch();
    EXPECT_TRUE(ref->SendEmoji(1, 3));
    // -1 is accepted but puts nothing in the queue: seat 2 gets 3 and then 7 with no gap between
    // them. In a beat, -1 means that no emoji is waiting.
    EXPECT_TRUE(ref->SendEmoji(1, -1));
    EXPECT_TRUE(ref->SendEmoji(1, 7));
    EXPECT_FALSE(ref->SendEmoji(1, 8));
    EXPECT_EQ(ref->UpdateHeartBeat(1).data.emoji, -1) << "a seat never receives its own";
    EXPECT_EQ(ref->UpdateHeartBeat(2).data.emoji, 3);
    EXPECT_EQ(ref->UpdateHeartBeat(2).data.emoji, 7);
    EXPECT_EQ(ref->UpdateHeartBeat(2).data.emoji, -1);
}

TEST_F(RefereeTest, JoiningNeedsARoomWithItsSecondSeatFreeBeforeTheMatch) {
    EXPECT_EQ(ref->JoinRoom(Card("early")), GameController::JoinResult::NoRoom);
    ref->CreateRoom(Card("host"));
    // The card asks for arena 5 and carries a picture address, so the checks below can tell
    // whether the referee changed both.
    SinglePlayerData guest = Card("guest");
    guest.entry_id = 5;
    guest.head_url = "http://example.com/x.png";
    EXPECT_EQ(ref->JoinRoom(guest), GameController::JoinResult::Joined);
    // The joiner plays the room's arena, and no picture address travels to the other phone.
    EXPECT_EQ(ref->GetPlayer(2).playerData->entry_id, 3);
    EXPECT_FALSE(ref->GetPlayer(2).playerData->head_url.has_value());
    // The refused third card must not replace the one that holds the seat.
    EXPECT_EQ(ref->JoinRoom(Card("third")), GameController::JoinResult::Full);
    EXPECT_EQ(ref->GetPlayer(2).playerData->user_id, "guest");
    // Seat 2 leaves and comes back free; once both are ready the seat is no longer offered.
    EXPECT_EQ(ref->QuitRoom().player_count, 1);
    EXPECT_EQ(ref->JoinRoom(Card("again")), GameController::JoinResult::Joined);
    ref->RoomReady(1);
    ref->RoomReady(2);
    ref->QuitRoom();
    EXPECT_EQ(ref->JoinRoom(Card("late")), GameController::JoinResult::Full);
}

TEST_F(RefereeTest, AReadyWithOnePlayerInLeavesTheSeatUnmarked) {
    ref->CreateRoom(Card("host"));
    auto status = ref->RoomReady(1);
    EXPECT_FALSE(status.isStart);
    // The ready is not remembered, so the host has to send it again once somebody has joined. The
    // reply still lists all four rounds, so the phone has them before the match starts.
    EXPECT_FALSE(ref->GetPlayer(1).isRoomReady);
    EXPECT_EQ(status.firstIndex, 1);
    EXPECT_EQ(status.oneRoundStates.size(), 4u);
}

TEST_F(RefereeTest, TheStakeChangesOnlyToABetStepAndOnlyBeforeTheMatch) {
    ref->CreateRoom(Card("host"));
    EXPECT_TRUE(ref->ChangeBet(1, 3000));
    EXPECT_EQ(ref->bet, 3000);
    EXPECT_FALSE(ref->ChangeBet(1, 1234));
    EXPECT_FALSE(ref->ChangeBet(1, -500));
    // The guest's card says 500, yet the stake is still 3000 at the end: joining does not alter
    // what the room has set.
    ref->JoinRoom(Card("guest"));
    ref->RoomReady(1);
    ref->RoomReady(2);
    EXPECT_FALSE(ref->ChangeBet(2, 0));
    EXPECT_EQ(ref->bet, 3000);
}

TEST_F(RefereeTest, AWonMatchWaitsForTheSettlementAndShowsItsOutcome) {
    OpenMatch();
    // Seat 2 wins both sets by 20 to 18, so the winner is the joiner and the ids cannot be right
    // merely by seat order.
    for (int grade : {9, 10, 9, 10, 9, 10, 9, 10}) Shoot(grade);
    auto pending = ref->PendingSettlement();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->winnerId, "guest");
    EXPECT_EQ(pending->loserId, "host");
    EXPECT_EQ(pending->bet, 500);
    EXPECT_FALSE(ref->CheckFinish(1).isFinished);

    ResultWapper answer;
    // Balances are matched by user id and not by position: the guest comes first in the list but
    // sits in seat 2. The stake of 500 moves from 100000 each to 100500 and 99500.
    answer.data.list = {{"guest", 100500}, {"host", 99500}};
    ref->ApplySettlement(answer);
    // Once the balances are in, nothing is left to upload, and both seats can read the finished
    // result.
    EXPECT_FALSE(ref->PendingSettlement().has_value());
    auto finish = ref->CheckFinish(2);
    EXPECT_TRUE(finish.isFinished);
    EXPECT_TRUE(finish.settled);
    EXPECT_EQ(finish.player->total_coin, 100500);
    EXPECT_EQ(ref->CheckFinish(1).player->total_coin, 99500);
}

TEST_F(RefereeTest, AResultFinishedWithoutTheServersBalancesIsNotShownAsSettled) {
    struct Case {
        const char* name;
        bool loggedIn;
        int bet;
        bool cancel;
        bool settled;
    };
    // A match without a stake counts as settled because no coins have to move. With a stake, the
    // result is finished but not settled while the server's balances are absent.
    const Case cases[] = {
        {"settlement given up", true, 500, true, false},
        {"host offline with a stake", false, 500, false, false},
        {"no stake", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Make, which copies it into the referee's services.
        loggedIn = c.loggedIn;
        uploads = 0;
        Make();
        OpenMatch(c.bet);
        for (int grade : {10, 9, 10, 9, 10, 9, 10, 9}) Shoot(grade);
        // Gives up on a pending settlement. Only the first case needs it; the other two finish by
        // themselves, as no upload is waiting.
        if (c.cancel) ref->SettleWithoutBalances();
        auto finish = ref->CheckFinish(1);
        EXPECT_TRUE(finish.isFinished);
        EXPECT_EQ(finish.settled, c.settled);
        // Without new balances the total stays as it was on the card, even for the winner.
        EXPECT_EQ(finish.player->total_coin, 100000);
        EXPECT_EQ(uploads, c.loggedIn && c.bet > 0 ? 1 : 0);
    }
}
