/*
 * Checks which analytics events get through and what they log. Two gates decide: one for
 * attribution, which depends on the channel, and one for the other events, which depends on the
 * test-device flag. The clocks and the login answer reach Statistics through event hooks, so the
 * hooks are checked to point at the same functions that the tests call directly.
 */
#include "data/PlayerDataTestSupport.h"
#include "platform/InterstitialController.h"
#include "platform/Statistics.h"
#include "shell/TimeManager.h"

class StatisticsTest : public PlayerDataTest {};

TEST_F(StatisticsTest, TheEventsOfTheClocksAndOfTheLoginAnswerPassTheSameGates) {
    using Event = void (*)(const std::string&);
    using DayEvent = void (*)(int);
    // The hooks' targets are dereferenced below, so a missing or differently typed one has to stop
    // the test here.
    ASSERT_TRUE(TimeManager::AdjustEvent.Target<Event>() && UserData::AdjustEvent.Target<Event>() &&
                UserData::FastLoginEvent.Target<DayEvent>());
    EXPECT_EQ(*TimeManager::AdjustEvent.Target<Event>(), &Statistics::Adjust_Event);
    EXPECT_EQ(*UserData::AdjustEvent.Target<Event>(), &Statistics::Adjust_Event);
    EXPECT_EQ(*UserData::FastLoginEvent.Target<DayEvent>(), &Statistics::FastLoginEvent);
    engine::LogCapture cap;
    const int64_t now = engine::Clock::NowUnixSeconds();
    // An account created 86400 seconds ago is one day old. Login days count from 1, so the event
    // logged is that of day 2.
    ASSERT_TRUE(User()->JsonToUserData(LoginAnswer({{"created_at", std::to_string(now - 86400)}})));
    EXPECT_TRUE(cap.Contains("打点： Login_map_new_2"));
}

TEST_F(StatisticsTest, AttributionIsGatedByChannelAndTheRestByTestDevice) {
    struct Case {
        const char* channel;
        bool testDevice;
        bool adjust;
        bool events;
    };
    // Channels 0 and 1 let attribution through, 2 and 3 do not. A test device silences the other
    // events but leaves attribution to the channel, as "0" with a test device shows.
    const Case cases[] = {
        {"0", false, true, true},  {"1", false, true, true}, {"2", false, false, true},
        {"3", false, false, true}, {"0", true, true, false}, {"2", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("channel ") + c.channel + (c.testDevice ? " test device" : ""));
        // Drops the instance of the previous case, so that the channel set next is the one in
        // force.
        GameData::ResetForTests();
        engine::Settings::Set("project_channel", c.channel);
        User()->isTestDevice = c.testDevice;
        EXPECT_EQ(Statistics::shouldSendAdjust(), c.adjust);
        EXPECT_EQ(Statistics::shouldSendEnvent(), c.events);
    }
}

TEST_F(StatisticsTest, TutorialAndLoginDayEventsLogTheirNames) {
    struct Case {
        bool oldScene;
        bool testDevice;
        bool guide;
        int number;
        const char* line;  // nullptr: nothing logged
    };
    // The line is made of FTE for a tutorial step or Login for a login day, then old or new by the
    // scene flag, then the number. Guide step 12 in the old scene gives "FTE_map_old_12".
    const Case cases[] = {
        {true, false, false, 1, "打点： Login_map_old_1"},
        {false, false, true, 3, "打点： FTE_map_new_3"},
        {true, false, true, 12, "打点： FTE_map_old_12"},
        {false, false, false, 31, "打点： Login_map_new_31"},
        {false, true, true, 3, nullptr},
        {true, true, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        User()->useOldScene = c.oldScene;
        User()->isTestDevice = c.testDevice;
        engine::LogCapture cap;
        if (c.guide)
            Statistics::FastGuideEvent(c.number);
        else
            Statistics::FastLoginEvent(c.number);
        auto lines = cap.Lines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(StatisticsTest, OtherEventsOnlyPassTheirGates) {
    // One channel with attribution open and one with it shut: these events must stay silent in the
    // log either way.
    for (const char* channel : {"0", "2"}) {
        GameData::ResetForTests();
        engine::Settings::Set("project_channel", channel);
        // Created before the capture begins, so nothing logged during its creation can count as
        // event output.
        GameData::GetInstance();
        engine::LogCapture cap;
        Statistics::StartAdjust();
        Statistics::Adjust_Event("abc123");
        Statistics::Adjust_RevenueEvent("rev001", 1.99);
        Statistics::GA_DesignEvent("share");
        Statistics::GA_ProgressionEvent("p");
        Statistics::GA_RevenueEvent("USD", 1.99, "shop", "id", "receipt", "sig");
        Statistics::GA_SourceEvent("coin", 5.0f, "bow", "101");
        Statistics::UM_Event("e");
        Statistics::UM_StartLevelEvent("1");
        Statistics::UM_FinishLevelEvent("1");
        Statistics::UM_FailLevelEvent("1");
        EXPECT_TRUE(cap.Lines().empty()) << channel;
    }
}
