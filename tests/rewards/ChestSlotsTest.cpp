/*
 * Checks the life of a won chest in its slot: locked, counting down, ready, then opened for cash
 * or shortened by a video. Tests store chest data through ChestBoxes, optionally set the card
 * clock, and only then build the cards panel, whose slots take their state from both. A slot click
 * selects the chest for the info window, and server answers go directly to the window's handlers.
 * The effects are read back from ChestBoxes, the panel and UserData, so a change has to reach the
 * store and the display alike. The last parts cover granting rewards and the local record that
 * survives a restart.
 */
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "rewards/CardsWindow.h"
#include "rewards/ChestBoxes.h"
#include "rewards/ChestGrant.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/QuickOpenWindow.h"
#include "rewards/SingleSlot.h"
#include "rewards/SlotsInfoWindow.h"
#include "rewards/ChestTestSupport.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"

namespace {

using M = MessageDefine;

NetResponse Answer(const std::string& json) {
    return NetResponse(false, "", json, false);
}

// Positions count from 1, so position 2 is the panel's slots[1]. The total of 12 is what the info
// window shows as "x12".
PvpBoxData Chest(int position, int coolDown, bool started, int quality = 2) {
    PvpBoxData d;
    d.position = position;
    d.coolDown = coolDown;
    d.quality = quality;
    // Whether start_at is empty is what separates a locked chest from a started one. Its text is
    // not a time: the time left comes from coolDown and the card clock.
    d.start_at = started ? "now" : "";
    d.name = "Silver Chest";
    d.coin = "600";
    d.total = "12";
    d.level = "2";
    return d;
}

class ChestSlotsTest : public ChestTest {
protected:
    void SetUp() override {
        ChestTest::SetUp();
        // This must follow the base SetUp, whose reset sets isLogin back to false.
        HttpNetWork::isLogin = true;
    }
    // The card clock reads `seconds` now.
    static void SetCardClock(float seconds) {
        // The clock is the time passed since a stored moment, so moving that moment back advances
        // it. With 3599 here, a timer of 3600 has one second left.
        TimeManager::SetCardTimeMoment = engine::Time::realtimeSinceStartup() - seconds;
    }
    // The second value of each FreeBoxData is its reset_time, measured on the same card clock as
    // the slots' coolDown.
    static void Store(std::vector<PvpBoxData> slots, FreeBoxData free = {1, 21600, 0},
                      FreeBoxData master = {1, 43200, 0}) {
        BoxData data;
        data.free_box = free;
        data.major_box_box = master;
        data.box = std::move(slots);
        ChestBoxes::Store(std::move(data));
    }
    // Chests must be stored and the clock set beforehand, since Init shows the slots from them. A
    // test that builds several panels destroys each one itself.
    CardsWindow* Panel() {
        CardsWindow* panel = CardsWindow::Build(ui()->UIRoot());
        Frame();
        panel->Init();
        return panel;
    }
};

TEST_F(ChestSlotsTest, ASlotsStateAndPriceFollowItsTimerOnTheCardClock) {
    // The cash price is one for every 600 seconds begun: 28800 / 600 = 48, 600 gives 1 and 601
    // gives 2. A locked slot has price 0 although its whole time is still ahead.
    struct Case {
        const char* name;
        int coolDown;
        bool started;
        float clock;
        SlotsState state;
        int cash;
    } cases[] = {
        {"locked", 28800, false, 0, SlotsState::Lock, 0},
        {"just started", 28800, true, 0, SlotsState::CountDown, 48},
        {"600 s left", 600, true, 0, SlotsState::CountDown, 1},
        {"601 s left", 601, true, 0, SlotsState::CountDown, 2},
        {"1 s left", 3600, true, 3599, SlotsState::CountDown, 1},
        {"exactly run out", 3600, true, 3600, SlotsState::Ready, 0},
        {"long run out", 3600, true, 90000, SlotsState::Ready, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store({Chest(2, c.coolDown, c.started)});
        SetCardClock(c.clock);
        CardsWindow* panel = Panel();
        SingleSlot* slot = panel->slots[1];
        // At exactly 3600 of 3600 seconds the slot is already Ready, so the end of the timer
        // belongs to the finished side.
        EXPECT_EQ(slot->state, c.state);
        EXPECT_EQ(slot->cash, c.cash);
        EXPECT_EQ(panel->slots[0]->state, SlotsState::Empty);
        EXPECT_FLOAT_EQ(panel->slots[0]->group->alpha(), 0.45f);
        EXPECT_EQ(slot->cooldownPanel->activeSelf(), c.state == SlotsState::CountDown);
        EXPECT_EQ(slot->unlockPanel->activeSelf(), c.state == SlotsState::Ready);
        if (c.state == SlotsState::Ready) {
            // Finding a timer run out also writes 0 back to the stored chest, so the panel and the
            // store agree.
            EXPECT_EQ(ChestBoxes::Find(2)->coolDown, 0);
        }
        // The panel is removed at once, so that the next case does not run with two panels
        // listening to the same store.
        engine::Object::DestroyImmediate(panel->gameObject());
    }
    EXPECT_EQ(SingleSlot::PriceOf(28800), 48);
    EXPECT_EQ(SingleSlot::PriceOf(0), 0);
}

TEST_F(ChestSlotsTest, ACountingSlotBecomesReadyWhenItsTimeRunsOutAndShowsTheTimeLeftTillThen) {
    Store({Chest(1, 3600, true)});
    // This leaves 1.5 seconds, which the label rounds up to 00:00:02. Running two seconds then
    // passes the end without a new Store or Init.
    SetCardClock(3598.5f);
    CardsWindow* panel = Panel();
    SingleSlot* slot = panel->slots[0];
    EXPECT_EQ(slot->timeTxt->text(), "00:00:02");
    EXPECT_EQ(slot->price->text(), "1");
    engine::Engine::RunFor(2.0f);
    EXPECT_EQ(slot->state, SlotsState::Ready);
}

TEST_F(ChestSlotsTest, ALockedChestOffersTheUnlockOnlyWhileNoOtherSlotCountsDown) {
    struct Case {
        const char* name;
        std::vector<PvpBoxData> slots;
        bool another;
    } cases[] = {
        {"alone", {Chest(1, 10800, false)}, false},
        {"another counting", {Chest(1, 10800, false), Chest(3, 28800, true)}, true},
        {"another run out", {Chest(1, 10800, false), Chest(3, 100, true)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.slots);
        // At 200 on the clock the chest with 28800 still has 28600 seconds left, while the one
        // with 100 has run out and no longer blocks the unlock.
        SetCardClock(200);
        CardsWindow* panel = Panel();
        // The click chooses the chest. The info window is shown without any set-up, so it has no
        // other way to know which slot it is about.
        panel->slots[0]->OnClickSelf();
        auto* info = ShowAndEnter<SlotsInfoWindow>(UIWindowName::SlotsInfo, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->UnlockBtnObj->activeSelf(), !c.another);
        EXPECT_EQ(info->OpenBtnObj->activeSelf(), c.another);
        EXPECT_EQ(info->anotherCountingObj->activeSelf(), c.another);
        // 10800 / 600 = 18, the same price rule as for a running timer.
        EXPECT_EQ(info->cashNum, 18);  // the whole three hours
        EXPECT_EQ(info->cardsNum->text(), "x12");
        ui()->Close(UIWindowName::SlotsInfo, false, true);
        Frame();
        engine::Object::DestroyImmediate(panel->gameObject());
    }
}

// Restarting the card clock for one unlock must leave every other timer on it where it was.
TEST_F(ChestSlotsTest, AnUnlockRestartsTheCardClockWithoutMovingTheOtherTimers) {
    Store({Chest(1, 10800, false), Chest(2, 5000, true), Chest(4, 43200, false)}, {0, 9000, 0}, {0, 20000, 3});
    // With the clock at 1000, about 4000 seconds remain for slot 2, 8000 for the free chest and
    // 19000 for the master chest.
    SetCardClock(1000);
    CardsWindow* panel = Panel();
    panel->slots[0]->OnClickSelf();
    auto* info = ShowAndEnter<SlotsInfoWindow>(UIWindowName::SlotsInfo, nullptr);
    ASSERT_NE(info, nullptr);
    // Time left is compared rather than stored values, because a restart changes both the clock
    // and the numbers. Slot 2 goes from 5000 - 1000 to 4000 - 0, for example.
    const float slot2Before = ChestBoxes::Remaining(*ChestBoxes::Find(2));
    const float freeBefore = panel->freeData->reset_time - TimeManager::GetCardThroughTime();
    const float masterBefore = panel->masterData->reset_time - TimeManager::GetCardThroughTime();
    info->OnUnlockCard(Answer(R"({"code":"200","success":"true"})"));
    EXPECT_NEAR(TimeManager::GetCardThroughTime(), 0.0f, 1.0f);
    EXPECT_EQ(panel->slots[0]->state, SlotsState::CountDown);
    EXPECT_NEAR(ChestBoxes::Remaining(*ChestBoxes::Find(1)), 10800.0f, 1.0f);
    // The tolerance can be this tight because no frames are run between the two readings.
    EXPECT_NEAR(ChestBoxes::Remaining(*ChestBoxes::Find(2)), slot2Before, 0.01f);
    EXPECT_NEAR(panel->freeData->reset_time - TimeManager::GetCardThroughTime(), freeBefore, 0.01f);
    EXPECT_NEAR(panel->masterData->reset_time - TimeManager::GetCardThroughTime(), masterBefore, 0.01f);
    EXPECT_EQ(ChestBoxes::Find(4)->coolDown, 43200);  // a locked timer is not on the clock
    EXPECT_TRUE(info->countingObj->activeSelf());
}

// One info window receives five unusable answers in a row and then a good one, which also shows
// that a refusal leaves it able to finish the purchase.
TEST_F(ChestSlotsTest, OpenNowTakesOnlyAnAcceptedAnswerAndThenTheServersBalance) {
    struct Case {
        const char* name;
        const char* answer;
    } refused[] = {
        {"success false", R"({"code":"200","success":"false","data":{}})"},
        {"no success", R"({"code":"200","data":{"reward":{"coin":1},"current_cash":5}})"},
        {"no balance", R"({"code":"200","success":"true","data":{"reward":{"coin":1}}})"},
        {"refused without data", R"({"code":"1002","success":"false"})"},
        {"balance as text", R"({"code":"200","success":"true","data":{"reward":{},"current_cash":"5"}})"},
    };
    // Chest 3 is counting down, so chest 1 is in the state where opening at once is offered
    // instead of an unlock.
    Store({Chest(1, 10800, false), Chest(3, 28800, true)});
    CardsWindow* panel = Panel();
    panel->slots[0]->OnClickSelf();
    auto* info = ShowAndEnter<SlotsInfoWindow>(UIWindowName::SlotsInfo, nullptr);
    ASSERT_NE(info, nullptr);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        info->OnQuickOpenCard(Answer(c.answer));
        ASSERT_TRUE(RunUntil([&] { return Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton) != nullptr; }));
        EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
        EXPECT_NE(ChestBoxes::Find(1), nullptr);
        // Closing the tip makes the next wait prove that the next refusal raised its own.
        ui()->Close(UIWindowName::TipsDoubleButton, false, true);
        Frame();
    }
    info->OnQuickOpenCard(Answer(
        R"({"code":"200","success":"true","data":{"reward":{"coin":200,"cash":9,"cards":[{"id":101,"count":2}]},"current_cash":77}})"));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 77);  // the server's, not 100 - 18, and the chest's 9 not added
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1200);
    // The opened chest has to leave the store as well as the panel, or a later refresh would bring
    // it back.
    EXPECT_EQ(ChestBoxes::Find(1), nullptr);
    EXPECT_EQ(panel->slots[0]->state, SlotsState::Empty);
    ASSERT_TRUE(RunUntil([&] { return Win<OpenBoxWindow>(UIWindowName::OpenBox) != nullptr; }));
    auto* reveal = Win<OpenBoxWindow>(UIWindowName::OpenBox);
    EXPECT_EQ(reveal->box, GetLevelByQuality(2));
    EXPECT_EQ(reveal->rewardData.coin, 200);
}

TEST_F(ChestSlotsTest, TheQuickOpenOpensWithEnoughCashOnlyAndTakesTheServersBalance) {
    Heard& enable = Hear(M::Msg_EnableQuikOpen);
    // The price of 100 is tried from both sides, with 99 cash and then with exactly 100.
    QuickOpenChest won{.box_id = 71, .box_quality = 3, .cost_cash = 100};
    // One cash short: the offer closes, the result screen may offer it again, and the cash shop shows.
    UserData::GetInstance()->SetCash(99, true);
    auto* offer = ShowAndEnter<QuickOpenWindow>(UIWindowName::QuickOpen, [won](QuickOpenWindow* w) { w->chest = won; });
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->price->text(), "100");
    offer->OnClickContinue();
    EXPECT_EQ(enable.count, 1);
    // Both halves are needed: the cash shop must have come and the offer must have gone.
    ASSERT_TRUE(RunUntil([&] { return Win(UIWindowName::FloatCash) && !Win<QuickOpenWindow>(UIWindowName::QuickOpen); }));
    ui()->Close(UIWindowName::FloatCash, false, true);
    Frame();

    UserData::GetInstance()->SetCash(100, true);
    offer = ShowAndEnter<QuickOpenWindow>(UIWindowName::QuickOpen, [won](QuickOpenWindow* w) { w->chest = won; });
    // Code 200 without success "true" is not a success: nothing changes and the window stays.
    offer->OnQuickOpen(Answer(R"({"code":"200","success":"false","data":{"reward":{"coin":5},"current_cash":1}})"));
    ASSERT_TRUE(RunUntil([&] { return Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton) != nullptr; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    EXPECT_NE(Win<QuickOpenWindow>(UIWindowName::QuickOpen), nullptr);
    offer->OnQuickOpen(Answer(R"({"code":"200","success":"true","data":{"reward":{"coin":5,"cash":4},"current_cash":3}})"));
    // The balance is the stated 3, without the reward's 4 cash. The coins are added, 1000 + 5.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 3);
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1005);
    ASSERT_TRUE(RunUntil([&] { return Win<OpenBoxWindow>(UIWindowName::OpenBox) != nullptr; }));
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox)->box, 5);
    // The count is still 1, so a successful opening does not make the result screen offer the
    // chest again.
    EXPECT_EQ(enable.count, 1);
}

TEST_F(ChestSlotsTest, TheChestGrantSkipsWhatCannotBeGrantedAndRefusesBadAnswers) {
    struct Case {
        const char* name;
        const char* answer;
        bool accepted;
    } cases[] = {
        {"network error", "", false},
        {"not json", "<html>", false},
        {"no reward", R"({"code":"200","success":"true","data":{}})", false},
        {"reward not an object", R"({"code":"200","success":"true","data":{"reward":[]}})", false},
        {"empty reward", R"({"code":"200","success":"true","data":{"reward":{}}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBoxData out;
        // An empty reward object is accepted, whereas a missing one or an array is not. Read
        // therefore checks the shape and not the content.
        EXPECT_EQ(ChestGrant::Read(Answer(c.answer), out, "test", ChestGrant::Cash::Added), c.accepted);
    }
    GameData* game = GameData::GetInstance();
    // The count check comes first because operator[] on a map inserts a missing key, which would
    // make the player own the item.
    const int before = game->OwnItemDic.count(202) ? game->OwnItemDic[202].exp : 0;
    OpenBoxReward reward;
    reward.coin = -5;
    reward.cash = 3;
    // Two of the five cards survive and the first of them is 202, so ids 55 and 999 ahead of it
    // are dropped without stopping the rest.
    reward.cards = {{55, 4, false}, {999, 4, false}, {202, 0, false}, {202, 2, false}, {20203, 1, false}};
    const OpenBoxReward granted = ChestGrant::Grant(reward, "test");
    EXPECT_EQ(granted.coin, 0);
    EXPECT_EQ(granted.cash, 3);
    ASSERT_EQ(granted.cards.size(), 2u);
    EXPECT_EQ(granted.cards[0].id, 202);
    // A negative amount is treated as 0, so the coins do not fall to 995.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1000);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 103);
    EXPECT_GE(game->OwnItemDic[202].exp, before + 2);
}

TEST_F(ChestSlotsTest, TheChestRecordKeepsOpenedAndWonChestsAcrossARestartAndCountsTheTimeAway) {
    UserData::GetInstance()->user_id = "100042";
    // The fake clock counts milliseconds. The later value is 3'600'000 higher, which is one hour.
    engine::Clock::SetFake(1'800'000'000'000);
    Store({Chest(1, 10800, false), Chest(3, 28800, true)}, {0, 5000, 0});
    SetCardClock(800);
    // The chest is removed before saving, so its absence after the reload shows that an opened
    // chest does not return.
    ChestBoxes::Remove(1);
    ASSERT_TRUE(ChestBoxes::SaveLocal());
    // The next run, an hour later, without the server's chest info; a duel had won a chest for slot 2.
    RewardCache::Instance()->ClearPerLogin();
    engine::Clock::SetFake(1'800'003'600'000);
    DataCache::Instance()->newBoxes = {{2, 3}};
    // The order matters: the saved chests are loaded and stored first, and the won chest is then
    // added to them. A Store afterwards would replace the list it was added to.
    BoxData local;
    ASSERT_TRUE(ChestBoxes::LoadLocal(local));
    ChestBoxes::Store(std::move(local));
    EXPECT_TRUE(ChestBoxes::AddWonChests());
    EXPECT_EQ(ChestBoxes::Find(1), nullptr);
    ASSERT_NE(ChestBoxes::Find(3), nullptr);
    // 800 seconds had passed before saving and 3600 while away, which leaves 24400. The free chest
    // keeps 5000 - 4400 = 600 by the same sum.
    EXPECT_NEAR(ChestBoxes::Remaining(*ChestBoxes::Find(3)), 28800 - 800 - 3600, 1.0f);
    EXPECT_NEAR(RewardCache::Instance()->freeBoxData->reset_time - TimeManager::GetCardThroughTime(),
                5000 - 800 - 3600, 1.0f);
    ASSERT_NE(ChestBoxes::Find(2), nullptr);
    EXPECT_EQ(ChestBoxes::Find(2)->quality, 3);
    // A won chest arrives locked, so the time away does not count against it.
    EXPECT_TRUE(ChestBoxes::Find(2)->start_at.empty());
    // A clock set back counts no time away.
    ASSERT_TRUE(ChestBoxes::SaveLocal());
    engine::Clock::SetFake(1'700'000'000'000);
    ASSERT_TRUE(ChestBoxes::LoadLocal(local));
    ChestBoxes::Store(std::move(local));
    // Still 24400: a negative time away is taken as none, so the timer does not grow.
    EXPECT_NEAR(ChestBoxes::Remaining(*ChestBoxes::Find(3)), 28800 - 800 - 3600, 1.0f);
}


TEST_F(ChestSlotsTest, TheQuickBuyButtonOpensTheInfoWithEnoughCashElseLeadsToTheShop) {
    Heard& shop = Hear(M::Msg_HomeShowPage);
    // The clock is not set here and the fixture leaves its moment at 0, so it reads the time since
    // startup. The price stays 10 while that is below 600 seconds.
    Store({Chest(2, 6000, true)});  // 10 cash to open at once
    CardsWindow* panel = Panel();
    SingleSlot* slot = panel->slots[1];
    ASSERT_EQ(slot->cash, 10);
    UserData::GetInstance()->SetCash(9, true);
    slot->OnclickQuickBuy();
    EXPECT_EQ(shop.count, 1);
    // This form of any_cast throws if the message carried another type, so the payload's type is
    // checked along with its value.
    EXPECT_EQ(std::any_cast<HomePageEnum>(shop.last), HomePageEnum::Shop);
    UserData::GetInstance()->SetCash(10, true);
    slot->OnclickQuickBuy();
    EXPECT_TRUE(RunUntil([&] { return Win<SlotsInfoWindow>(UIWindowName::SlotsInfo) != nullptr; }));
    EXPECT_EQ(shop.count, 1);
}

TEST_F(ChestSlotsTest, TheVideoCutIsClaimedOnceAndItsAnswerSetsTheSlotsNewTimer) {
    Store({Chest(2, 20000, true)});
    CardsWindow* panel = Panel();
    panel->slots[1]->OnClickSelf();
    auto* info = ShowAndEnter<SlotsInfoWindow>(UIWindowName::SlotsInfo, nullptr);
    ASSERT_NE(info, nullptr);
    // Another feature's video ends: not ours.
    SDKManager::videoPos = "coin";
    info->OnVideoOver(true);
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Waiting), nullptr);
    SDKManager::videoPos = SlotsInfoWindow::kVideoPos;
    // Claiming clears the placement, and that is what makes the later call with the same argument
    // do nothing.
    info->OnVideoOver(true);
    EXPECT_NE(ui()->GetWindow(UIWindowName::Waiting), nullptr);
    EXPECT_EQ(SDKManager::videoPos, "");
    // Waiting is closed so that the next check can tell a second claim from the first.
    ui()->Close(UIWindowName::Waiting, false, true);
    Frame();
    info->OnVideoOver(true);  // a later video end claims nothing again
    EXPECT_EQ(ui()->GetWindow(UIWindowName::Waiting), nullptr);
    // A number sent as text is not converted: the answer is dropped and the timer stays at 20000.
    info->OnGetVideoRes(Answer(R"({"code":"200","success":"true","data":{"coolDown":"5"}})"));  // mistyped
    EXPECT_EQ(ChestBoxes::Find(2)->coolDown, 20000);
    info->OnGetVideoRes(Answer(R"({"code":"200","success":"true","data":{"coolDown":16400}})"));
    EXPECT_EQ(ChestBoxes::Find(2)->coolDown, 16400);
    // The slot's own data must follow the store, since it is what the slot counts down from.
    EXPECT_EQ(panel->slots[1]->data->coolDown, 16400);
}

TEST_F(ChestSlotsTest, TheLadderBonusRoundsToTheNearestCard) {
    // The second value is a percentage of the first: 12 at 10 percent is 1.2 and gives 1. The
    // small addition makes an exact half such as 1.5 go up to 2.
    EXPECT_EQ(SlotsInfoWindow::LadderBonus(10, 15), 2);  // 1.5 + 0.001
    EXPECT_EQ(SlotsInfoWindow::LadderBonus(12, 10), 1);
    EXPECT_EQ(SlotsInfoWindow::LadderBonus(6, 0), 0);
}

}  // namespace
