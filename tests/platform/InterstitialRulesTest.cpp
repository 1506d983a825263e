/*
 * Checks which interstitial rules apply to a player and when one of them passes, using counters, a
 * country and an arena set by the tests. AllConditions is narrowed by SelectCondition to the
 * player's country, ShouldShow judges one rule against the day's counters, and
 * ShouldShowInterstitial adds the checks on the player and the path in progress. That last call
 * answers false in every row here, so its route is read from the log. The controller is static:
 * the fixture resets it and loads the counters before a test touches them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataCache.h"
#include "engine/Log.h"
#include "net/NetCache.h"
#include "platform/InterstitialController.h"
#include "platform/PlatformTestSupport.h"

namespace {

// Builds an open rule. One `caps` value serves as the limit for both interstitials and videos, so
// the cap rows can reach either limit by changing a counter alone.
InterstitialCondition Rule(int id, const std::string& situation, const std::string& limitation, int first,
                           int rate, int caps = 5, const std::string& country = "CN") {
    InterstitialCondition c;
    c.id = id;
    c.country = country;
    c.situation = situation;
    c.limitation = limitation;
    c.first_condition = first;
    c.rate = rate;
    c.stop_condition_video = caps;
    c.stop_condition_interstitial = caps;
    c.open = true;
    return c;
}

}  // namespace

class InterstitialRulesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        User()->user_id = "u5";
        InterstitialController::ResetForTests();
        arena = 0;
        // Replaces the controller's source of the current arena with the static variable below, so
        // no duel has to run. The variable is static because the lambda captures nothing.
        arenaHook.emplace(InterstitialController::CurrentArena, [] { return arena; });
        // Ops() dereferences OpData, which the reset above may leave empty; reading the record
        // provides the counters before any test body runs.
        ASSERT_TRUE(InterstitialController::ReadRecord());
    }
    void TearDown() override {
        InterstitialController::ResetForTests();
        arenaHook.reset();
        PlatformTest::TearDown();
    }
    static LocalOperationData& Ops() { return *InterstitialController::OpData; }

    // The arena being joined, as the duel would report it.
    static inline int arena = 0;
    // Held in an optional so that the replacement can start in SetUp and end in TearDown, before
    // the base fixture is taken down.
    std::optional<decltype(InterstitialController::CurrentArena)::Override> arenaHook;
};

// ShouldShow adds up the counters named in the rule's limitation, or takes the single-game count.
// The rows expect a pass when the sum is above zero, not below `first`, and a multiple of `rate`.
// With first 1 and rate 3, a count of 3 passes and 4 does not. The page or arena in play must also
// be listed.
TEST_F(InterstitialRulesTest, OneRulePassesOnlyOnItsCountsAndCaps) {
    struct Case {
        const char* name;
        InterstitialCondition rule;
        std::vector<int> arenas;
        int single;
        std::vector<int> pages;
        int currentArena, currentSwitch;
        int interstitials, videos;
        bool passes;
    };
    // Six slots, the length of the arena and page counters in the record.
    const std::vector<int> none(6, 0);
    // Made separately because Rule opens every rule. With three games played, first 0 and rate -1,
    // it would pass if it were open.
    InterstitialCondition closed = Rule(1, "single_game", "", 0, -1);
    closed.open = false;
    // Pages index their counters directly, while arena ids start at 1: arena 6 reads slot 5, here
    // 4. One bad entry refuses the whole rule, as with "2,x" or arena 7, even when the current
    // page or arena is listed correctly. A cap of 5 stops at 5 and still allows 4. Situations
    // other than the three counted ones skip the counts, so "home_gift" passes with first 9 and
    // rate 0.
    const Case cases[] = {
        {"page sum on the rate",
         Rule(1, "page_switch", "2,3", 2, 2),
         none,
         0,
         {0, 0, 1, 1, 0, 0},
         0,
         3,
         0,
         0,
         true},
        {"page sum off the rate",
         Rule(1, "page_switch", "2,3", 2, 2),
         none,
         0,
         {0, 0, 1, 2, 0, 0},
         0,
         3,
         0,
         0,
         false},
        {"page switch not listed",
         Rule(1, "page_switch", "2,3", 2, 2),
         none,
         0,
         {0, 1, 1, 1, 0, 0},
         0,
         1,
         0,
         0,
         false},
        {"page below the first",
         Rule(1, "page_switch", "2,3", 3, -1),
         none,
         0,
         {0, 0, 1, 1, 0, 0},
         0,
         2,
         0,
         0,
         false},
        {"arena sum", Rule(1, "join_arena", "1,2", 1, 2), {1, 1, 0, 0, 0, 0}, 0, none, 2, -1, 0, 0, true},
        {"arena not listed",
         Rule(1, "join_arena", "1,2", 1, 2),
         {1, 1, 0, 0, 0, 0},
         0,
         none,
         3,
         -1,
         0,
         0,
         false},
        {"arena id used minus one",
         Rule(1, "join_arena", "6", 1, -1),
         {0, 0, 0, 0, 0, 4},
         0,
         none,
         6,
         -1,
         0,
         0,
         true},
        {"single on the rate", Rule(1, "single_game", "", 1, 3), none, 3, none, 0, -1, 0, 0, true},
        {"single off the rate", Rule(1, "single_game", "", 1, 3), none, 4, none, 0, -1, 0, 0, false},
        {"rate -1 passes every count", Rule(1, "single_game", "", 1, -1), none, 5, none, 0, -1, 0, 0, true},
        {"rate 0 passes none", Rule(1, "single_game", "", 1, 0), none, 6, none, 0, -1, 0, 0, false},
        {"no count yet", Rule(1, "single_game", "", 0, -1), none, 0, none, 0, -1, 0, 0, false},
        {"closed", closed, none, 3, none, 0, -1, 0, 0, false},
        {"interstitial cap", Rule(1, "single_game", "", 1, -1, 5), none, 3, none, 0, -1, 5, 0, false},
        {"video cap", Rule(1, "single_game", "", 1, -1, 5), none, 3, none, 0, -1, 0, 5, false},
        {"under both caps", Rule(1, "single_game", "", 1, -1, 5), none, 3, none, 0, -1, 4, 4, true},
        {"other situation", Rule(1, "home_gift", "", 9, 0), none, 0, none, 0, -1, 0, 0, true},
        {"limitation not a number",
         Rule(1, "page_switch", "2,x", 1, -1),
         none,
         0,
         {0, 0, 1, 1, 0, 0},
         0,
         2,
         0,
         0,
         false},
        {"arena id out of range",
         Rule(1, "join_arena", "1,7", 1, -1),
         {1, 0, 0, 0, 0, 0},
         0,
         none,
         1,
         -1,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every counter and both current ids are set anew, so a row owes nothing to the one before
        // it.
        Ops().joinPvpRecord = c.arenas;
        Ops().singleRecord = c.single;
        Ops().pageSwitchRecord = c.pages;
        Ops().interstitialCount = c.interstitials;
        Ops().rewardCount = c.videos;
        arena = c.currentArena;
        InterstitialController::CurrentSwitchId = c.currentSwitch;
        EXPECT_EQ(InterstitialController::ShouldShow(c.rule), c.passes);
    }
}

TEST_F(InterstitialRulesTest, TheDecisionIsAlwaysNoButConsultsTheRulesOnlyWhenAllowed) {
    // The ways a question can end, told apart by log text: no question for an empty situation, no
    // path begun, a paying player, a rule that passes, or none that does.
    enum class Outcome { NotAsked, NoPath, Paying, Passes, NotMet };
    struct Case {
        const char* name;
        std::string situation;
        bool begun;
        bool ended;
        bool paying;
        std::string country;
        bool countersOfYesterday;
        Outcome outcome;
    };
    // A page switch is judged without a path having begun, while a single game needs one that has
    // not ended. Where a row expects NotMet, the rules were consulted but the country left none,
    // or the counters had gone back to zero.
    const Case cases[] = {
        {"single game in progress", "single_game", true, false, false, "CN", false, Outcome::Passes},
        {"single game after End", "single_game", true, true, false, "CN", false, Outcome::NoPath},
        {"single game never begun", "single_game", false, false, false, "CN", false, Outcome::NoPath},
        {"page switch needs no path", "page_switch", false, false, false, "CN", false, Outcome::Passes},
        {"paying player", "single_game", true, false, true, "CN", false, Outcome::Paying},
        {"empty situation", "", true, false, false, "CN", false, Outcome::NotAsked},
        {"rules of another country", "single_game", true, false, false, "TW", false, Outcome::NotMet},
        {"counters of yesterday", "single_game", true, false, false, "CN", true, Outcome::NotMet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ip = std::make_shared<IpData>();
        ip->country = c.country;
        NetCache::Instance()->IPData = ip;
        // Both rules pass at a count of 1, so each row's outcome comes from the condition it
        // varies and not from the rate.
        InterstitialController::AllConditions = std::vector<InterstitialCondition>{
            Rule(1, "single_game", "", 1, -1), Rule(2, "page_switch", "2", 1, -1)};
        // Has to follow the country and the rule table, since it computes the player's list from
        // both.
        InterstitialController::SelectCondition();
        User()->PayUser = c.paying;
        // The counters are created and saved under the chosen day, then the clock moves to June 15
        // and they are read again. For the row of yesterday this read resets the single-game count
        // from 1 to 0, so the rule is no longer met.
        SetToday(2025, 6, c.countersOfYesterday ? 14 : 15);
        InterstitialController::OpData = std::make_shared<LocalOperationData>(LocalOperationData::Fresh());
        Ops().singleRecord = 1;
        Ops().pageSwitchRecord[2] = 1;
        InterstitialController::WriteRecord();
        SetToday(2025, 6, 15);
        ASSERT_TRUE(InterstitialController::ReadRecord());
        InterstitialController::CurrentSwitchId = 2;
        // Ends the path the previous row may have left open, so `begun` alone decides whether
        // there is one.
        InterstitialController::End();
        if (c.begun) InterstitialController::Begin(c.situation);
        if (c.ended) InterstitialController::End();

        engine::LogCapture cap;
        EXPECT_FALSE(InterstitialController::ShouldShowInterstitial(c.situation));
        // Each marker is compared with the expected outcome, so an unexpected second message fails
        // the row as well. NotAsked expects none of the four.
        EXPECT_EQ(cap.Contains("no interstitial for a paying player"), c.outcome == Outcome::Paying);
        EXPECT_EQ(cap.Contains("no path in progress"), c.outcome == Outcome::NoPath);
        EXPECT_EQ(cap.Contains("passes; no interstitial"), c.outcome == Outcome::Passes);
        EXPECT_EQ(cap.Contains("are not met"), c.outcome == Outcome::NotMet);
        // Asking must not count as showing, even when a rule passes.
        EXPECT_EQ(Ops().interstitialCount, 0);
    }
}

TEST_F(InterstitialRulesTest, SelectConditionKeepsExactlyThePlayersCountryInOrder) {
    auto ip = std::make_shared<IpData>();
    ip->country = "TW";
    NetCache::Instance()->IPData = ip;
    // The comparison is exact: "tw" differs in case and "TWN" is longer, so both are dropped.
    // Rules 1 and 4 stay in table order, whatever their situation.
    InterstitialController::AllConditions = std::vector<InterstitialCondition>{
        Rule(1, "single_game", "", 1, 1, 5, "TW"), Rule(2, "single_game", "", 1, 1, 5, "tw"),
        Rule(3, "single_game", "", 1, 1, 5, "TWN"), Rule(4, "page_switch", "1", 1, 1, 5, "TW"),
        Rule(5, "single_game", "", 1, 1, 5, "CN")};
    InterstitialController::SelectCondition();
    std::vector<int> kept;
    for (const auto& c : InterstitialController::MyConditions) kept.push_back(c.id);
    EXPECT_EQ(kept, (std::vector<int>{1, 4}));

    // With no rule table at all, selecting must empty the earlier list instead of leaving rules 1
    // and 4 in force.
    InterstitialController::AllConditions.reset();
    InterstitialController::SelectCondition();
    EXPECT_TRUE(InterstitialController::MyConditions.empty());
}

TEST_F(InterstitialRulesTest, RecordedInterstitialsAndVideosEndThePathAndAreWritten) {
    struct Case {
        const char* name;
        void (*record)();
        int interstitials, videos;
    };
    // Both recording functions share the same after-effects and differ in which counter they
    // raise, so one loop covers them.
    const Case cases[] = {
        {"interstitial", &InterstitialController::Show, 1, 0},
        {"rewarded video", &InterstitialController::RewardVideoShown, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterstitialController::OpData = std::make_shared<LocalOperationData>(LocalOperationData::Fresh());
        // Distinct non-zero page counts show that recording an ad clears all six slots.
        Ops().pageSwitchRecord = {1, 2, 3, 4, 5, 6};
        InterstitialController::Begin("join_arena");
        c.record();
        EXPECT_FALSE(InterstitialController::_started);
        EXPECT_FALSE(InterstitialController::_shouldShow);
        EXPECT_EQ(Ops().pageSwitchRecord, std::vector<int>(6, 0));
        EXPECT_EQ(Ops().interstitialCount, c.interstitials);
        EXPECT_EQ(Ops().rewardCount, c.videos);
        // The file is read straight after the call, without a refresh, so recording has to save by
        // itself.
        EXPECT_NE(Read("op_u5.txt").find("\"interstitialCount\":" + std::to_string(c.interstitials)),
                  std::string::npos);
    }
}

TEST_F(InterstitialRulesTest, PathsBeginAndEnd) {
    InterstitialController::Begin("single_game");
    EXPECT_TRUE(InterstitialController::_started);
    EXPECT_TRUE(InterstitialController::_shouldShow);
    EXPECT_EQ(InterstitialController::CurrentBeginPath, "single_game");
    // Opening this stops the path but keeps its name, whereas End below clears the name too.
    InterstitialController::CostCashOpen();
    EXPECT_FALSE(InterstitialController::_started);
    EXPECT_EQ(InterstitialController::CurrentBeginPath, "single_game");
    InterstitialController::Begin("join_arena");
    InterstitialController::End();
    EXPECT_FALSE(InterstitialController::_shouldShow);
    EXPECT_EQ(InterstitialController::CurrentBeginPath, "");
}
