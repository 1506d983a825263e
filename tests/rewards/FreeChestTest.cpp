/*
 * Checks the free and master chests of the cards window: when each one opens, what its labels say,
 * and which cards it gives. The fixture stores chest data, builds a panel on it and sets a fake
 * wall clock, which the tests then move by hand. Two clocks matter here: FreeChestTimer keeps its
 * next moment in PlayerPrefs and follows the wall clock, while the chest data counts on
 * TimeManager's card clock. The last two tests need no panel and call the card-choosing functions
 * of CardsWindow directly.
 */
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "rewards/CardsWindow.h"
#include "rewards/ChestBoxes.h"
#include "rewards/FreeChestTimer.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/ChestTestSupport.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

class FreeChestTest : public ChestTest {
protected:
    void SetUp() override {
        ChestTest::SetUp();
        HttpNetWork::isLogin = true;
        // The fake time is in milliseconds. The tests write their later times as offsets from this
        // same base, so changing it here means changing it there too.
        engine::Clock::SetFake(1'800'000'000'000);
    }
    // Both arguments read as count, reset_time in seconds, and progress. The order matters: the
    // data is stored first, the progress is then put on the cached master box, and the panel is
    // built and initialised last so that it finds both.
    CardsWindow* Panel(FreeBoxData free, FreeBoxData master) {
        BoxData data;
        data.free_box = free;
        data.major_box_box = master;
        ChestBoxes::Store(std::move(data));
        RewardCache::Instance()->masterBoxData->progress = master.progress;
        CardsWindow* panel = CardsWindow::Build(ui()->UIRoot());
        Frame();
        panel->Init();
        return panel;
    }
    void CloseReveal() {
        // An ASSERT in a helper leaves only the helper. If the reveal doesn't appear, the failure
        // is recorded and the calling test carries on with its next line.
        ASSERT_TRUE(RunUntil([&] { return Win<OpenBoxWindow>(UIWindowName::OpenBox) != nullptr; }));
        ui()->Close(UIWindowName::OpenBox, false, true);
        Frame();
    }
};

TEST_F(FreeChestTest, AnOpeningGrantsTheChestAndTheNextOneIsTheAnswersSecondsFromNow) {
    // One free chest is ready with a 21600 second (six hour) period. No master chest is ready, and
    // its period is twelve hours.
    CardsWindow* panel = Panel({1, 21600, 0}, {0, 43200, 0});
    Frame();
    EXPECT_EQ(panel->new_rem_timetext->text(), "OPEN NOW");  // a first run: nothing stored
    // 50000 seconds is more than the 21600 second period. Had the next chest been counted from the
    // refresh, it would already be due, so the check on reset_time below tells the two ways of
    // counting apart.
    TimeManager::SetCardTimeMoment = engine::Time::realtimeSinceStartup() - 50000;  // long after the refresh
    panel->OnTapFreeBox();
    CloseReveal();
    EXPECT_EQ(panel->freeData->count, 0);
    // The shipped chestbox's reset_time counted from now on the card clock, not from the refresh.
    EXPECT_NEAR(panel->freeData->reset_time - TimeManager::GetCardThroughTime(), 21600, 2.0f);
    Frame();
    // The label may be read just after a second has ticked over, so anything from 05:59:50 to
    // 05:59:59 is accepted besides the full six hours.
    const std::string next = panel->freeTimeTxt->text();
    EXPECT_TRUE(next == "NEXT: 06:00:00" || next.rfind("NEXT: 05:59:5", 0) == 0) << next;
    EXPECT_EQ(panel->new_rem_timetext->text(), "OPEN IN 06:00:00");
    EXPECT_FALSE(panel->freeBtn->interactable());
    // The device's six hours run on the wall clock, the chest data's on the card clock: both labels show the
    // later of the two, so they never disagree.
    engine::Clock::SetFake(1'800'000'000'000 + 2000);
    Frame();
    // The two labels have different prefixes. Cutting each one off leaves just the hours, minutes
    // and seconds to compare.
    const std::string shown = panel->new_rem_timetext->text();
    EXPECT_EQ(shown.substr(std::string("OPEN IN ").size()),
              panel->freeTimeTxt->text().substr(std::string("NEXT: ").size()));
    // The chest data has one again while the device's hours still run: the tile neither opens nor says so.
    panel->freeData->count = 1;
    Frame();
    EXPECT_FALSE(panel->freeBtn->interactable());
    // rfind with position 0 can match only at the start of the string, so comparing its result
    // with 0 is a "starts with" test. The last digit of the seconds is left open.
    EXPECT_EQ(panel->freeTimeTxt->text().rfind("NEXT: 05:59:5", 0), 0u) << panel->freeTimeTxt->text();
    EXPECT_EQ(panel->new_rem_timetext->text().rfind("OPEN IN 05:59:5", 0), 0u);
    // The label follows a language change at once.
    engine::LocalizationManager::SetCurrentLanguage("French");
    Frame();
    EXPECT_EQ(panel->new_rem_timetext->text().rfind("OUVERTURE DANS 05:59:5", 0), 0u)
        << panel->new_rem_timetext->text();
    engine::LocalizationManager::SetCurrentLanguage("English");
    // Six hours of wall clock after the base the device's period is over, and the chest count is
    // still the 1 set above. With both conditions met, the tile opens.
    engine::Clock::SetFake(1'800'000'000'000 + 6 * 3600 * 1000LL);
    Frame();
    EXPECT_TRUE(panel->freeBtn->interactable());
    EXPECT_EQ(panel->freeTimeTxt->text(), "TAP TO OPEN");
    EXPECT_EQ(panel->new_rem_timetext->text(), "OPEN NOW");
}

TEST_F(FreeChestTest, ATapThatOpensNothingLeavesTheSixHourTimerAlone) {
    // No free chest is in stock and the next is 90000 seconds (25 hours) off, while the device
    // timer has nothing stored and is due. The tap is therefore refused by the chest data alone,
    // and a refused tap must not start the six hours.
    CardsWindow* panel = Panel({0, 90000, 0}, {0, 43200, 0});
    FreeChestTimer* timer = FreeChestTimer::Ensure();
    ASSERT_TRUE(timer->CanRewardNow());
    panel->OnTapFreeBox();
    Frame();
    EXPECT_TRUE(timer->CanRewardNow());
    EXPECT_EQ(engine::PlayerPrefs::GetString(FreeChestTimer::kKey, ""), "");
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox), nullptr);
}

TEST_F(FreeChestTest, TheRewardTimerReArmsAMomentMoreThanOnePeriodAheadAndReadsNonsenseAsDue) {
    FreeChestTimer* timer = FreeChestTimer::Ensure();
    timer->ResetNextRewardTime();
    // The tolerance is in hours: 0.001 of an hour is 3.6 seconds.
    EXPECT_NEAR(timer->TimeUntilReward().TotalHours(), 6.0, 1e-3);
    // The wall clock goes back a day: the stored moment lies 30 hours ahead, so it comes back to 6.
    engine::Clock::SetFake(1'800'000'000'000 - 24LL * 3600 * 1000);
    EXPECT_NEAR(timer->TimeUntilReward().TotalHours(), 6.0, 1e-3);
    // Two hours on and then one hour back, the moment stands (five hours ahead).
    timer->ResetNextRewardTime();
    engine::Clock::SetFake(1'800'000'000'000 - 22LL * 3600 * 1000);
    engine::Clock::SetFake(1'800'000'000'000 - 23LL * 3600 * 1000);
    // The moment was set at 24 hours before the base, so it stands at 18 hours before it. Seen
    // from 23 hours before, that is 5 hours ahead, which is within one period and so is kept.
    EXPECT_NEAR(timer->TimeUntilReward().TotalHours(), 5.0, 1e-3);
    engine::PlayerPrefs::SetString(FreeChestTimer::kKey, "soon");
    EXPECT_TRUE(timer->CanRewardNow());
}

TEST_F(FreeChestTest, TheMasterChestOpensFromTenWinsWithTheNextItemsOfTheOtherKinds) {
    struct Case {
        int wins;
        bool opens;
        std::string progressTxt;
    } cases[] = {{9, false, "9/10"}, {10, true, ""}, {11, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        // The win count is stored in PlayerPrefs and also passed to the panel as the master box's
        // progress. The two are kept equal here, as an opening has to clear both.
        engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", c.wins);
        CardsWindow* panel = Panel({0, 90000, 0}, {1, 43200, c.wins});
        EXPECT_EQ(panel->masterProgressObj->activeSelf(), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(panel->masterProgressTxt->text(), c.progressTxt);
            // Nine wins of the ten needed fill 9 / 10 = 0.9 of the bar.
            EXPECT_FLOAT_EQ(panel->masterProgress->fillAmount(), 0.9f);
        } else {
            EXPECT_EQ(panel->masterTimeTxt->text(), "TAP TO OPEN");
        }
        panel->OnTapMasterBox();
        if (c.opens) {
            CloseReveal();
            EXPECT_EQ(panel->masterData->count, 0);
            EXPECT_EQ(panel->masterData->progress, 0);
            // The default of -1 tells a stored 0 from a missing key: the opening must write the
            // zero, not delete the entry.
            EXPECT_EQ(engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", -1), 0);
        } else {
            Frame();
            EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox), nullptr);
        }
        // Removed at once, so the next row's panel isn't built beside this one.
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(FreeChestTest, TheChestCardsComeFromTheOwnedEquipment) {
    GameData* game = GameData::GetInstance();
    struct Case {
        const char* name;
        std::vector<int> owned;  // categories, level 1
        int first;               // 0: any owned one drawn
        std::vector<int> next;   // the master chest's second and third cards
    } cases[] = {
        {"starters only", {101, 201, 301}, 102, {202, 302}},
        {"bows to 105 and arrow 203", {101, 102, 103, 104, 105, 201, 203, 301}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->OwnItemDic.clear();
        // The first field joins the item and its level: item 101 at level 1 is 101 * 100 + 1 =
        // 10101. The second is its experience and the third its id.
        for (int k : c.owned) game->OwnItemDic[k] = OwnItem{k * 100 + 1, 0, k};
        OpenBoxReward master;
        // These stand for the cards in the answer. The function replaces the ids in place, and the
        // counts 7, 4 and 4 show which of them it keeps.
        master.cards = {{101, 7, false}, {201, 4, false}, {301, 4, false}};
        CardsWindow::MasterChestCards(master);
        if (c.first) {
            EXPECT_EQ(master.cards[0].id, c.first);
            EXPECT_EQ(master.cards[0].count, 7);  // the answer's count with nothing to draw from
            EXPECT_EQ(master.cards[1].id, c.next[0]);
            EXPECT_EQ(master.cards[2].id, c.next[1]);
        } else {
            // With an owned item to draw from, the first card's count becomes 5 in place of the
            // answer's 7.
            EXPECT_EQ(master.cards[0].count, 5);
            // The hundreds digit of an id is its kind: 105 / 100 = 1 for a bow, 203 / 100 = 2 for
            // an arrow, and 3 for a sight. The draw is random, so the expected second and third
            // cards are worked out from the kind that came up.
            const int kind = master.cards[0].id / 100;
            // Next bow 106, next arrow 204, next sight 302, by the kind drawn first.
            const std::vector<int> expect = kind == 1 ? std::vector<int>{204, 302}
                                          : kind == 2 ? std::vector<int>{302, 106}
                                                      : std::vector<int>{106, 204};
            EXPECT_EQ(master.cards[1].id, expect[0]);
            EXPECT_EQ(master.cards[2].id, expect[1]);
        }
        OpenBoxReward free;
        free.cards = {{101, 9, false}};
        CardsWindow::FreeChestCards(free);
        // The free chest sets its count to 2 in both rows, whatever the answer said (9 here).
        EXPECT_EQ(free.cards[0].count, 2);
        if (c.first) {
            EXPECT_EQ(free.cards[0].id, 102);
        } else {
            // The free card is one of the owned bows past the starter, 102 to 105. The owned arrow
            // 203 must not come up here, though the master chest may draw it.
            EXPECT_TRUE(free.cards[0].id >= 102 && free.cards[0].id <= 105) << free.cards[0].id;
        }
    }
}


TEST_F(FreeChestTest, TheUpgradeCounterCardIdWrapsBothCounters) {
    // c1 chooses the kind and c2 the item within it, so 1 and 5 give 105. A c1 of 4 wraps round to
    // kind 1. The limit on c2 depends on the kind: 29 goes back to item 1 for kind 1, while for
    // kind 2 it is 20 that does, with 19 still giving 219.
    struct Case {
        int c1, c2;
        int id;
    } cases[] = {{1, 5, 105}, {4, 5, 105}, {1, 29, 101}, {2, 19, 219}, {2, 20, 201}, {3, 12, 312}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.c1) + "," + std::to_string(c.c2));
        engine::PlayerPrefs::SetInt("UPGRADE_COUNTER_MASTER_CHEST_1", c.c1);
        engine::PlayerPrefs::SetInt("UPGRADE_COUNTER_MASTER_CHEST_2", c.c2);
        EXPECT_EQ(CardsWindow::getCardId(), c.id);
    }
}

}  // namespace
