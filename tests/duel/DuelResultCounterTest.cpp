// Duel results counted toward the attribution events: every tenth result closes a block of ten.
#include <gtest/gtest.h>

#include "duel/DuelResultCounter.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

class DuelResultCounterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared before and after each test, so counters stored by one test can't reach another.
        engine::PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        engine::PlayerPrefs::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(DuelResultCounterTest, TheTenthResultStartsTheNextBlockAndMarksTheFirstBlockOnce) {
    struct Case {
        int total, counted;
        int totalAfter, countedAfter;
    };
    // A total of 12 becomes 3, the remainder of 13 by ten, so an oversized total wraps instead of
    // restarting at 0. The mark goes from 0 to 1 at the first full block and stays 1 at the next.
    const Case cases[] = {{0, 0, 1, 0}, {8, 0, 9, 0}, {9, 0, 0, 1}, {0, 1, 1, 1}, {9, 1, 0, 1}, {12, 1, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " counted " << c.counted);
        engine::PlayerPrefs::SetInt("totalPvp", c.total);
        engine::PlayerPrefs::SetInt("totalPvpCounted", c.counted);
        DuelResultCounter::Count();
        // The default of -1 keeps a missing key from passing as an expected 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("totalPvp", -1), c.totalAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("totalPvpCounted", -1), c.countedAfter);
    }
}
