// The duel rules both duel modes share: set totals, set points, the shoot-off by distance and the end of a
// match, as tables.
#include <gtest/gtest.h>

#include "duel/DuelRules.h"

using DuelRules::Award;

// Feeds plain numbers to the DuelRules functions and compares the award, total, flag or count that
// comes back, so no scene or match state is needed. The first table passes the results of SetTotal
// on to CompareTotals, which means that a wrong sum can also show up as a wrong award. The last
// test fixes the numbering that callers rely on: shots and seats count from 1, arrows from 0.
TEST(DuelRules, ASetTotalCountsAMissAsNothingAndTheHigherTotalTakesThePoint) {
    struct Case {
        int a1, a2, b1, b2;
        int totalA;
        Award award;
    };
    // A miss is -1 but adds 0: {-1, 10} makes 10 and ties with {10, 0}, where a plain sum would
    // give 9 and lose.
    const Case cases[] = {
        {10, 10, 9, 9, 20, Award::First}, {9, 9, 10, 9, 18, Award::Second}, {9, 9, 9, 9, 18, Award::Both},
        {-1, 10, 10, 0, 10, Award::Both},  {-1, -1, 0, 0, 0, Award::Both},   {11, -1, 10, 0, 11, Award::First},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << "," << c.a2 << " vs " << c.b1 << "," << c.b2);
        EXPECT_EQ(DuelRules::SetTotal(c.a1, c.a2), c.totalA);
        EXPECT_EQ(DuelRules::CompareTotals(DuelRules::SetTotal(c.a1, c.a2), DuelRules::SetTotal(c.b1, c.b2)),
                  c.award);
    }
}

TEST(DuelRules, TheShootOffGoesToTheArrowNearerTheCentreAndATimedOutArrowStandsLast) {
    struct Case {
        bool aValid;
        float aDistance;
        bool bValid;
        float bDistance;
        Award award;
    };
    // The valid flag has to outrank the distance. An invalid arrow carries -1.0, which as a bare
    // number would be nearer than 98.0, yet the valid arrow wins that row.
    const Case cases[] = {
        {true, 0.4f, true, 0.5f, Award::First},    {true, 0.5f, true, 0.4f, Award::Second},
        {true, 0.031f, true, 0.031f, Award::Both}, {true, 98.0f, false, -1.0f, Award::First},
        {false, -1.0f, true, 0.9f, Award::Second}, {false, -1.0f, false, -1.0f, Award::Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aValid << " " << c.aDistance << " vs " << c.bValid << " "
                                        << c.bDistance);
        EXPECT_EQ(DuelRules::CompareShootOff(c.aValid, c.aDistance, c.bValid, c.bDistance), c.award);
    }
}

TEST(DuelRules, AMatchEndsOnALeadOfTwoAfterSetTwoOnAnyLeadAfterSetThreeAndAlwaysAfterTheShootOff) {
    struct Case {
        int sets, a, b;
        bool decided;
    };
    // A lead of one goes on after set 2 (2:1) but ends the match after set 3 (3:2). 4:4 after set
    // 4 is decided too, so "decided" does not promise a winner.
    const Case cases[] = {
        {1, 2, 0, false}, {2, 2, 0, true},  {2, 0, 2, true}, {2, 2, 1, false}, {2, 2, 2, false},
        {3, 3, 2, true},  {3, 3, 1, true},  {3, 2, 2, false}, {3, 3, 3, false}, {4, 4, 4, true},
        {4, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after set " << c.sets << " at " << c.a << ":" << c.b);
        EXPECT_EQ(DuelRules::MatchDecided(c.sets, c.a, c.b), c.decided);
    }
}

TEST(DuelRules, ShotsAlternateSeatsAndFillEachSeatsTwoArrowsInOrder) {
    const int seats[] = {1, 2, 1, 2};
    const int arrows[] = {0, 0, 1, 1};
    for (int shot = 1; shot <= 4; ++shot) {
        EXPECT_EQ(DuelRules::SeatOfShot(shot), seats[shot - 1]);
        EXPECT_EQ(DuelRules::ArrowOfShot(shot, 2), arrows[shot - 1]);
    }
    // Shot 2 is the second seat's first arrow in the shoot-off as well, since set 4 has one arrow
    // for each seat and so two shots.
    EXPECT_EQ(DuelRules::ArrowOfShot(2, 4), 0);
    EXPECT_EQ(DuelRules::ShotsInSet(3), 4);
    EXPECT_EQ(DuelRules::ShotsInSet(4), 2);
}
