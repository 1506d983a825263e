// The chain of pop-ups on entering Home: when last week's ladder check-out is due, and that a step whose
// window goes away without its message being heard does not hold the chain.
#include <gtest/gtest.h>

#include "home/HomeTestSupport.h"
#include "home/RankCache.h"

namespace {

class HomeChainTest : public HomeTest {
protected:
    static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }
    void SetUp() override {
        HomeTest::SetUp();
        HttpNetWork::isLogin = true;
        UserData::GetInstance()->user_id = "100042";
        RankCache::Instance()->rankCheckOutData = std::make_shared<RankLevelData>();
        RankCache::Instance()->rankLevelData = std::make_shared<RankLevelData>();
    }
};

TEST_F(HomeChainTest, TheLadderCheckOutShowsWhenLastWeeksRewardMayStillBeWaiting) {
    const struct {
        int level;
        int status;
        const char* storedWeek;  // null: none stored
        bool shows;
    } cases[] = {
        {-1, 2, nullptr, false},    // locked, whatever the status
        {3, 1, nullptr, false},     // taken
        {3, 2, "2026-W52", true},   // not taken, even in the same week
        {3, 0, "2026-W52", false},  // unknown status, this week's already shown
        {3, 0, "2026-W51", true},   // unknown status, another week
        {3, 0, nullptr, true},      // unknown status, nothing stored
    };
    HomeWindow* home = OpenHome();
    HomeGamePanel* panel = Panel(home);
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        DataCache* cache = DataCache::Instance();
        cache->ladder_level = c.level;
        cache->LadderReceiveStatus = c.status;
        cache->current_week = "2026-W52";
        engine::PlayerPrefs::DeleteKey("ladder_current_week_100042");
        if (c.storedWeek) engine::PlayerPrefs::SetString("ladder_current_week_100042", c.storedWeek);
        panel->LadderStep();
        RunFor(0.3f);
        EXPECT_EQ(Showing(UIWindowName::LadderCheckOut), c.shows)
            << "level " << c.level << ", status " << c.status << ", week " << (c.storedWeek ? c.storedWeek : "-");
        if (Showing(UIWindowName::LadderCheckOut)) ui()->Close(UIWindowName::LadderCheckOut, false);
        RunFor(2.0f);
    }
}

TEST_F(HomeChainTest, ACheckOutClosedWithoutItsMessageStillLeadsToTheArrivingChests) {
    HomeWindow* home = OpenHome();
    HomeGamePanel* panel = Panel(home);
    ASSERT_NE(panel, nullptr);
    DataCache* cache = DataCache::Instance();
    cache->ladder_level = 3;
    cache->LadderReceiveStatus = 2;
    panel->LadderStep();
    ASSERT_TRUE(Entered(UIWindowName::LadderCheckOut));
    cache->newBoxes.push_back(RewardBox{2, 3});
    // The check-out's closing message goes unheard, as from a window that never sends it.
    UnsafeMsgCenter::Instance().Dispose();
    ui()->Close(UIWindowName::LadderCheckOut, false);
    RunFor(0.5f);
    EXPECT_FALSE(Showing(UIWindowName::FlyBox)) << "the window gets a moment for its message";
    RunFor(1.5f);
    EXPECT_TRUE(Showing(UIWindowName::FlyBox) || !cache->HaveNewBox()) << "the chain went on to the chests";
}

}  // namespace
