// Notification with the reward timers' notifications registered: what a pause schedules, the due times
// that keep a kind silent, and the reminders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataCache.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "platform/Notification.h"
#include "platform/PlatformTestSupport.h"
#include "rewards/RewardCache.h"
#include "shell/TimeManager.h"

using engine::PlayerPrefs;

namespace {

using Scheduled = std::pair<int, int64_t>;  // id, delay in ms

constexpr int64_t kDay = 86400000;
// Ids 4, 5 and 6 come two, four and eight days after the pause. They don't depend on any reward,
// so a pause that is allowed to schedule adds them even when no answer has arrived.
const std::vector<Scheduled> kReminders = {{4, 2 * kDay}, {5, 4 * kDay}, {6, 8 * kDay}};

// The reward notifications go in front because the tests compare whole vectors, which makes the
// order of scheduling part of what is checked.
std::vector<Scheduled> WithReminders(std::vector<Scheduled> first) {
    first.insert(first.end(), kReminders.begin(), kReminders.end());
    return first;
}

// Reads the history and not the pending set, so a notification that was later cancelled is still
// listed. Tests call LocalNotifications::Reset just before the step they want to look at.
std::vector<Scheduled> ScheduledSoFar() {
    std::vector<Scheduled> out;
    for (const auto& e : LocalNotifications::History())
        if (e.kind == LocalNotifications::Event::Kind::Schedule)
            out.emplace_back(e.notification.id, e.notification.delayMs);
    return out;
}

std::vector<int> CancelledSoFar() {
    std::vector<int> out;
    for (const auto& e : LocalNotifications::History())
        if (e.kind == LocalNotifications::Event::Kind::Cancel) out.push_back(e.notification.id);
    return out;
}

}  // namespace

class NotificationTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TimeManager::ResetForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        User()->localPush = true;
        HttpNetWork::isLogin = true;
        notification = engine::GameObject::Create("Notification")->AddComponent<Notification>();
        // Creating the component cancels all six ids, so the history is cleared after it;
        // otherwise those cancels would show up in the tests.
        LocalNotifications::Reset();
    }
    void TearDown() override {
        TimeManager::ResetForTests();
        PlatformTest::TearDown();
    }
    // Moves the moment of the answer into the past instead of letting time run: a reset_time of
    // 100 with 30 seconds ago leaves 70 seconds to go.
    static void Bonus(int resetTime, float secondsAgo) {
        auto bonus = std::make_shared<BonusData>();
        bonus->reset_time = resetTime;
        RewardCache::Instance()->bonusData = bonus;
        TimeManager::SetBonusTimeMoment = engine::Time::realtimeSinceStartup() - secondsAgo;
    }
    static void FreeBox(int count, int resetTime, float secondsAgo) {
        auto box = std::make_shared<FreeBoxData>();
        box->count = count;
        box->reset_time = resetTime;
        RewardCache::Instance()->freeBoxData = box;
        // Slots writes this same moment. A test that uses both helpers has to pass the same
        // secondsAgo to each, or the later call shifts the earlier one's remaining time.
        TimeManager::SetCardTimeMoment = engine::Time::realtimeSinceStartup() - secondsAgo;
    }
    static void Slots(const std::vector<int>& coolDowns, float secondsAgo) {
        std::vector<PvpBoxData> slots;
        for (int c : coolDowns) {
            PvpBoxData slot;
            slot.coolDown = c;
            slots.push_back(slot);
        }
        RewardCache::Instance()->PVPBoxs = slots;
        TimeManager::SetCardTimeMoment = engine::Time::realtimeSinceStartup() - secondsAgo;
    }
    static void Pause() { engine::Engine::SendApplicationPause(true); }
    static void Resume() { engine::Engine::SendApplicationPause(false); }

    Notification* notification = nullptr;
};

TEST_F(NotificationTest, APauseSchedulesWhatIsDueFromTheAnswersState) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<Scheduled> scheduled;
    };
    const int64_t now = engine::Clock::NowUnixSeconds();
    // A delay is the time left plus five seconds. For the free coins, 100 - 30.5 leaves 69.5,
    // which counts as 70 and gives 75000 ms; for the free chest, 600 - 100 + 5 gives 505000. A
    // free chest long past its time comes to 10 - 100 + 5 = -85 seconds and isn't scheduled,
    // whereas an arena slot past its time is still announced after five seconds.
    const Case cases[] = {
        {"nothing answered yet", [] {}, kReminders},
        {"free coins ready", [] { Bonus(0, 0); }, WithReminders({{1, 5000}})},
        {"free coins later", [] { Bonus(100, 30.5f); }, WithReminders({{1, 75000}})},
        {"two free chests ready", [] { FreeBox(2, 600, 0); }, WithReminders({{2, 5000}})},
        {"free chest later", [] { FreeBox(0, 600, 100); }, WithReminders({{2, 505000}})},
        {"free chest time long past", [] { FreeBox(0, 10, 100); }, kReminders},
        {"arena slots",
         [] {
             // The slot that opens soonest decides: 120 - 100 + 5 = 25 seconds, not the 505 of the
             // first slot.
             Slots({600, 120}, 100);
         },
         WithReminders({{3, 25000}})},
        {"arena slot already open", [] { Slots({60}, 100); }, WithReminders({{3, 5000}})},
        {"no arena slot", [] { Slots({}, 0); }, kReminders},
        {"free coins already shown",
         [now] {
             Bonus(0, 0);
             // A stored due time in the past means this kind was already announced, so it stays
             // silent until the key is removed.
             PlayerPrefs::SetString("push_freeCoin", std::to_string(now - 1));
         },
         kReminders},
        {"free coins scheduled, not shown yet",
         [now] {
             Bonus(0, 0);
             // A due time still ahead belongs to a notification that hasn't been shown, so the
             // pause may schedule it again.
             PlayerPrefs::SetString("push_freeCoin", std::to_string(now + 100));
         },
         WithReminders({{1, 5000}})},
        {"not on Android",
         [] { engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer); },
         {}},
        {"notifications disallowed", [] { User()->localPush = false; }, {}},
        {"not logged in", [] { HttpNetWork::isLogin = false; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pause of the row before stored due times. Left in place, they could silence a kind
        // in this row.
        PlayerPrefs::DeleteAll();
        DataCache::ResetForTests();
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        User()->localPush = true;
        HttpNetWork::isLogin = true;
        // Runs after the defaults above, since some rows switch off the platform, the player's
        // setting or the login.
        c.arrange();
        LocalNotifications::Reset();
        Pause();
        EXPECT_EQ(ScheduledSoFar(), c.scheduled);
    }
}

TEST_F(NotificationTest, TheDueTimesKeepAKindSilentUntilItsRewardIsTaken) {
    const int64_t now = engine::Clock::NowUnixSeconds();
    Bonus(100, 0);
    FreeBox(0, 10, 100);  // a negative delay: nothing scheduled, but the due time is stored
    // 220 - 100 leaves 120 seconds, and five more make the 125 expected below. The 100 seconds ago
    // match those given to FreeBox, as both helpers set the same moment.
    Slots({220}, 100);    // the chest answer carries both
    Pause();
    EXPECT_EQ(PlayerPrefs::GetString("push_freeCoin"), std::to_string(now + 105));
    EXPECT_EQ(PlayerPrefs::GetString("push_freeBox"), std::to_string(now - 85));
    EXPECT_EQ(PlayerPrefs::GetString("push_pvpBox"), std::to_string(now + 125));

    Resume();
    // Clock::Advance takes milliseconds. 200 seconds is past the latest of the three due times,
    // now + 125.
    engine::Clock::Advance(200 * 1000);  // every due time has passed
    LocalNotifications::Reset();
    Pause();
    EXPECT_EQ(ScheduledSoFar(), kReminders);

    PlayerPrefs::DeleteKey("push_freeCoin");  // the bonus window took the free coins
    Resume();
    LocalNotifications::Reset();
    Pause();
    // The delay is 105 seconds again although the wall clock moved on by 200. The time left is
    // measured on realtimeSinceStartup, which Clock::Advance doesn't move, while the stored due
    // times are wall-clock seconds. The other two kinds keep their past due times and stay silent.
    EXPECT_EQ(ScheduledSoFar(), WithReminders({{1, 105000}}));
}

TEST_F(NotificationTest, CreationAndEveryResumeCancelAllSixAndTheNextPauseSchedulesAnew) {
    LocalNotifications::Reset();
    engine::GameObject::Create("second")->AddComponent<Notification>();
    // The fixture's own component did its cancelling before the history was cleared, so these six
    // come from the second component alone.
    EXPECT_EQ(CancelledSoFar(), (std::vector<int>{2, 1, 3, 4, 5, 6}));

    Bonus(0, 0);
    LocalNotifications::Reset();
    Pause();
    Resume();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    Pause();
    // The free coins and three reminders. Both components hear the pause, but an id is counted
    // once among the pending ones, so the total isn't doubled.
    EXPECT_EQ(LocalNotifications::Pending().size(), 4u);  // free coins again (its due time is still ahead)

    // The platform check holds back scheduling but not cancelling: a resume still clears what an
    // earlier pause left pending.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    LocalNotifications::Reset();
    Resume();
    EXPECT_EQ(CancelledSoFar().size(), 12u);  // both components
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(NotificationTest, ANotificationCarriesTheGameNameTheTermAndTheStyle) {
    Bonus(0, 0);
    Pause();
    const LocalNotification* coins = LocalNotifications::PendingById(Notification::PushFreeCoin);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->title, "Vantoril");
    // Compared through the same translation lookup, so the check holds whatever wording the term
    // has.
    EXPECT_EQ(coins->text, engine::LocalizationManager::GetTranslation("free_coins"));
    EXPECT_EQ(coins->color.r, 255);
    EXPECT_EQ(coins->color.g, 68);
    EXPECT_EQ(coins->color.b, 68);
    EXPECT_EQ(coins->channel, "default");
    EXPECT_TRUE(coins->sound && coins->vibrate && coins->lights);
    const LocalNotification* reminder = LocalNotifications::PendingById(Notification::Push8Day);
    ASSERT_NE(reminder, nullptr);
    // The expected term is "2days_leave" even though the constant is Push8Day. The term's name
    // says nothing about the delay.
    EXPECT_EQ(reminder->text, engine::LocalizationManager::GetTranslation("2days_leave"));
}

TEST_F(NotificationTest, SchedulesAndCancelsAreTraced) {
    testing::internal::CaptureStdout();
    // The trace is written to standard output, so capturing starts before it is switched on. It is
    // switched off again before the text is read, which keeps later tests from printing.
    engine::Trace::SetEnabled(true);
    Notification::NotificationMessage(1, "coins", 5000, false);
    // A negative delay schedules nothing, so the trace must not mention it either; the word
    // "never" is what the last check looks for.
    Notification::NotificationMessage(2, "never", -1, false);
    LocalNotifications::Cancel(1);
    engine::Trace::SetEnabled(false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("notify schedule 1 5000ms \"Vantoril\" \"coins\""), std::string::npos) << out;
    EXPECT_NE(out.find("notify cancel 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("never"), std::string::npos) << out;
}
