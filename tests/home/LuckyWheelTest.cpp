/*
 * Drives the normal and the super lucky wheel with a seeded random generator, a fake clock and a
 * temporary data folder, so that the sector and the prize of a spin are known beforehand. A window
 * test takes a recorded answer into WheelRecord, opens the wheel, clicks, and runs frames until
 * the next window shows; the balances are then read from UserData. Both wheels work on the one
 * current record. A super spin also leaves an owed prize in PlayerPrefs until it is settled. The
 * seed has to be set right before the spin, because any other draw in between would shift the
 * sector.
 */
#include <cmath>
#include <filesystem>
#include <string>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "home/HomeGamePanel.h"
#include "home/LobbyWindow.h"
#include "home/LuckyWheelSuperWindow.h"
#include "home/LuckyWheelWindow.h"
#include "home/WheelRecord.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "rewards/DailySpinController.h"
#include "rewards/RewardAnswerRecords.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"

namespace {

using M = MessageDefine;

// Fixture for both wheels. Much of the state they use is static, so it is reset before and after
// each test.
class LuckyWheelTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // mkdtemp replaces the six X characters inside the string itself, which is why it gets a
        // writable buffer and why dir_ is assigned afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "wheel_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Has to come before the data path, the clock and the balances are set, since it resets
        // all of them.
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Clock::SetFake(1'767'000'000'000);
        GameData::GetInstance()->GetData();
        engine::GameObject::Create("resourceAnswers")->AddComponent<LoadResJason>();
        // The later sums build on these balances: 120 coins, and 80 cash, which is exactly the
        // discounted price of one super spin.
        UserData::GetInstance()->SetCoin(120, true);
        UserData::GetInstance()->SetCash(80, true);
        for (UIWindowName id : {UIWindowName::LuckyWheel, UIWindowName::SuperWheel, UIWindowName::AddCurrency,
                                UIWindowName::GetItem, UIWindowName::Waiting, UIWindowName::TipsSingleButton})
            Route(id, WindowRegistry::DefaultPath(id));
        // For these two windows the tests ask just whether they are showing, so a probe is enough.
        for (UIWindowName id : {UIWindowName::Home, UIWindowName::GotoCashShop}) Probe(id, {UIWindowLayer::Pop});
        Build();
        engine::Random::InitState(1);
    }
    void TearDown() override {
        // Ends message delivery before the state behind the listeners is reset.
        UnsafeMsgCenter::Instance().Dispose();
        ResetAll();
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be deleted does not fail
        // the test.
        std::filesystem::remove_all(dir_, ec);
        WindowTest::TearDown();
    }
    // Puts singletons, stored preferences and static flags back to a known start. A spin that a
    // test leaves unfinished would otherwise keep canTouch false for the next one.
    static void ResetAll() {
        UserData::ResetForTests();
        DataCache::ResetForTests();
        GameData::ResetForTests();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Clock::ResetForTests();
        HttpNetWork::isLogin = false;
        LobbyWindow::canTouch = true;
        UIManager::isrotatingwheel = false;
        SDKManager::videoPos = "coin";
        HomePage::shopGotoPage = ShopPageEnum::Normal;
        HomePage::ifShopGotoPos = ShopPageEnum::Normal;
    }

    // Takes the named record in first, because the window draws its sectors and prices from it,
    // then waits until the window has fully entered. The window is looked up again on each pass as
    // it may not exist at first. The result can be null, so callers check it with ASSERT_NE.
    template <class W>
    W* Open(UIWindowName id, const char* record = WheelRecord::kRecord) {
        EXPECT_NE(WheelRecord::TakeIn(record, WheelRecord::Sectors::Both), nullptr);
        ui()->Show(id, true);
        W* w = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            w = Win<W>(id);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return w;
    }
    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
    // Spins with the sector the generator gives first for that seed.
    static int SectorOf(int seed) {
        // Seeds, draws one sector and seeds again with the same value, so the following spin
        // repeats this draw. It holds as long as the spin's sector is the first number drawn
        // afterwards.
        engine::Random::InitState(seed);
        const int index = engine::Random::Range(0, 10);
        engine::Random::InitState(seed);
        return index;
    }

    // The test's own data folder, deleted in TearDown.
    std::filesystem::path dir_;
};

TEST_F(LuckyWheelTest, TheResourceAnswersKeepTheirCrossedNames) {
    // The Match page and the super wheel take the record in from "spin", which is also the normal spin's
    // result; the normal wheel refreshes from "superspin"; the super spin reads "superspinresult".
    EXPECT_STREQ(WheelRecord::kRecord, "spin");
    EXPECT_STREQ(WheelRecord::kNormalResult, "spin");
    EXPECT_STREQ(WheelRecord::kNormalRefresh, "superspin");
    EXPECT_STREQ(WheelRecord::kSuperResult, "superspinresult");
    EXPECT_STREQ(WheelRecord::kCode, "spinverificationcode");
    // Either answer must carry the ten sectors of both wheels, as both are taken in with
    // Sectors::Both.
    for (const char* name : {"spin", "superspin"}) {
        LuckyWheelCondom record;
        ASSERT_TRUE(BackgroundDownload::ReadAnswer(name, record)) << name;
        EXPECT_EQ(record.data.lists.size(), 10u) << name;
        EXPECT_EQ(record.data.super_lists.size(), 10u) << name;
        EXPECT_GE(record.data.special_list.size(), 6u) << name;
        EXPECT_GE(record.data.super_special_list.size(), 6u) << name;
    }
    // The same "spin" answer also has to read as a spin result, which is a different type.
    LuckyWheelResultDataCondom result;
    EXPECT_TRUE(BackgroundDownload::ReadAnswer("spin", result));
    EXPECT_TRUE(BackgroundDownload::ReadAnswer("superspinresult", result));
}

// Sectors 2 and 5 of the normal wheel and 4, 5 and 7 of the super wheel are filled from the
// equipment the player owns.
TEST_F(LuckyWheelTest, EquipmentSectorsTakeAnOwnedItemOfTheirFamilyOrTheDefaultRow) {
    GameData* game = GameData::GetInstance();
    struct Case {
        std::map<int, int> owned;  // category -> current level row
        int bow, sight, arrow;
    };
    // In the first case the owned rows 10101, 20101 and 30101 do not qualify, and the default rows
    // 10201, 30201 and 21101 are used. In the second the owned 10503, 30404 and 20302 are taken,
    // while 10101 is again passed over.
    const Case cases[] = {
        {{{101, 10101}, {201, 20101}, {301, 30101}}, 10201, 30201, 21101},
        {{{101, 10101}, {105, 10503}, {203, 20302}, {304, 30404}}, 10503, 30404, 20302},
    };
    for (const Case& c : cases) {
        // Without this the first case's items would still count as owned in the second.
        game->OwnItemDic.clear();
        for (const auto& [category, row] : c.owned) game->OwnItemDic[category].id = row;
        LuckyWheelData record;
        record.lists.resize(10);
        record.super_lists.resize(10);
        WheelRecord::FillEquipmentSectors(record, WheelRecord::Sectors::Both);
        EXPECT_EQ(record.lists[2].item_id, c.bow);
        EXPECT_EQ(record.lists[5].item_id, c.sight);
        EXPECT_EQ(record.super_lists[4].item_id, c.arrow);
        EXPECT_EQ(record.super_lists[5].item_id, c.bow);
        EXPECT_EQ(record.super_lists[7].item_id, c.sight);
        // The count varies between 2 and 4, so the bounds are checked and not an exact number.
        for (const RewardData* s : {&record.lists[2], &record.lists[5], &record.super_lists[4]}) {
            EXPECT_GE(s->count, 2);
            EXPECT_LE(s->count, 4);
        }
    }
}

TEST_F(LuckyWheelTest, TheFreeSpinStopsOnItsSectorAndAddsThePrizeToTheBalanceAtTheGrant) {
    auto* w = Open<LuckyWheelWindow>(UIWindowName::LuckyWheel);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->btnSpin->gameObject()->activeSelf()) << "first run: the free spin is due";
    // An assertion that stops the test, because the prize and the final angle below depend on this
    // sector.
    ASSERT_EQ(SectorOf(1), 4);  // 1000 coins
    w->OnClickSpin();
    EXPECT_FALSE(w->btnClose->activeSelf());
    EXPECT_FALSE(LobbyWindow::canTouch);
    EXPECT_EQ(WheelRecord::Current()->cost, 100);
    // A purchase lands while the wheel turns: it is kept.
    RunUntil([] { return false; }, 3.0f);
    // Overwrites the balance in the middle of the spin. The grant must add to it, 500 + 1000 =
    // 1500; a sum based on the 120 coins at the start would give 1120.
    UserData::GetInstance()->SetCoin(500, true);
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::AddCurrency); }, 8.0f));
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1500);
    EXPECT_EQ(w->result.index, 4);
    // Adding 3600 before the second remainder makes a negative angle positive. Ten sectors take 36
    // degrees each, so sector 4 stands at 144.
    EXPECT_NEAR(std::fmod(w->GetAngle() + 3600.0f, 360.0f), 36.0f * 4, 0.01f) << "the sector under the pointer";
    EXPECT_TRUE(LobbyWindow::canTouch);
    EXPECT_FALSE(UIManager::isrotatingwheel);
    EXPECT_FALSE(DailySpinController::Ensure()->CanRewardNow()) << "the free spin restarted its six hours";
    EXPECT_NE(engine::PlayerPrefs::GetString(DailySpinController::kKey, ""), "");
    // After the pop-up: the refresh, no second grant, and with no video to follow the super wheel.
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::SuperWheel); }, 10.0f));
    // The balance is read again after the refresh, when a second grant would have shown as 2500.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1500);
}

TEST_F(LuckyWheelTest, AfterTheFreeSpinTheSpinButtonLeadsToTheSuperWheel) {
    engine::PlayerPrefs::SetString(DailySpinController::kKey, "");
    auto* w = Open<LuckyWheelWindow>(UIWindowName::LuckyWheel, WheelRecord::kNormalRefresh);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(WheelRecord::Current()->cost, 100);
    w->OnClickSpin();
    // The starting balance is unchanged: neither a price was taken nor a prize added.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 120) << "nothing spun";
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::SuperWheel); }, 3.0f));
}

TEST_F(LuckyWheelTest, TheVideoCountdownShowsMinutesAndSecondsAndEndsTheCoolDownForGood) {
    // Restarts the wait for the free spin before the window opens, so that the video button is
    // what the wheel has to offer.
    DailySpinController::Ensure()->ResetNextRewardTime();
    auto* w = Open<LuckyWheelWindow>(UIWindowName::LuckyWheel, WheelRecord::kNormalRefresh);
    ASSERT_NE(w, nullptr);
    WheelRecord::Current()->video_time = 100;
    // 100 - 30.7 leaves 69.3 seconds, shown as 01:10, so a started second counts as a whole one.
    TimeManager::GetWheelVideoMoment = engine::Time::realtimeSinceStartup() - 30.7f;
    // The record was changed after the window had opened, so the window has to read it again.
    w->Init();
    Frame();
    ASSERT_TRUE(w->btnVideoUnable->gameObject()->activeSelf());
    EXPECT_EQ(w->videoTime->text(), "01:10");
    // With 101 of 100 seconds gone, a single frame sets the time in the shared record to 0, so the
    // cool-down does not come back with the next Init.
    TimeManager::GetWheelVideoMoment = engine::Time::realtimeSinceStartup() - 101.0f;
    Frame();
    EXPECT_EQ(WheelRecord::Current()->video_time, 0);
    EXPECT_FALSE(w->btnVideoUnable->gameObject()->activeSelf());
}

TEST_F(LuckyWheelTest, AVideoEndCountsOnlyForTheWheelsPlacementAndFreesIt) {
    auto* w = Open<LuckyWheelWindow>(UIWindowName::LuckyWheel);
    ASSERT_NE(w, nullptr);
    // A placement that is not the wheel's: the message must leave both videoPos and the wheel as
    // they are.
    SDKManager::videoPos = "openrandom";
    UnsafeMsgCenter::Instance().RunListener(M::Msg_VideoOver, MsgData(true));
    EXPECT_EQ(SDKManager::videoPos, "openrandom");
    EXPECT_TRUE(w->btnClose->activeSelf()) << "another feature's video spins nothing";
    SDKManager::videoPos = LuckyWheelWindow::kVideoPos;
    // Set by hand, as no video is started here. The false result must then undo the waiting state:
    // placement emptied, flag cleared, close button and input back.
    w->videoing = true;
    UnsafeMsgCenter::Instance().RunListener(M::Msg_VideoOver, MsgData(false));
    EXPECT_EQ(SDKManager::videoPos, "");
    EXPECT_FALSE(w->videoing);
    EXPECT_TRUE(w->btnClose->activeSelf());
    EXPECT_TRUE(w->GetCanvasGroup()->interactable());
}

TEST_F(LuckyWheelTest, TheSuperWheelShowsItsDiscountAndSpinsOnlyWithTheWholePrice) {
    auto* w = Open<LuckyWheelSuperWindow>(UIWindowName::SuperWheel);
    ASSERT_NE(w, nullptr);
    // The discount follows from the two prices: 80 instead of 100 is 20% off.
    EXPECT_EQ(w->off->text(), "20% OFF");
    EXPECT_EQ(w->price->text(), "80");
    // One cash short: the not-enough-cash window, or straight to the shop's cash section.
    UserData::GetInstance()->SetCash(79, true);
    // This flag decides what a player who is short of cash sees: false opens the prompt, true goes
    // directly to the shop.
    UserData::GetInstance()->NoTipJump2Shop = false;
    w->OnClickSpin();
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::GotoCashShop); }, 2.0f));
    // Closed so that the second click starts without the prompt.
    ui()->Close(UIWindowName::GotoCashShop, false, false);
    UserData::GetInstance()->NoTipJump2Shop = true;
    w->OnClickSpin();
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::Home) && !Showing(UIWindowName::SuperWheel); }, 2.0f));
}

TEST_F(LuckyWheelTest, ASuperSpinTakesThePriceThenGrantsTheSectorOnce) {
    auto* w = Open<LuckyWheelSuperWindow>(UIWindowName::SuperWheel);
    ASSERT_NE(w, nullptr);
    // Fixes the prize for the sums below: sector 1 with 3000 coins.
    ASSERT_EQ(SectorOf(2), 1);  // 3000 coins
    w->OnClickSpin();
    // The price is taken at the click, 80 - 80 = 0, long before the wheel stops.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 0) << "the whole balance was the price";
    // The spin raises the price in the record to 100; the refresh after the pop-up brings back the
    // recorded 80.
    EXPECT_EQ(WheelRecord::Current()->super_cost, 100);
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::AddCurrency); }, 10.0f));
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 3120);
    EXPECT_TRUE(w->btnClose->activeSelf());
    // Waits out the pop-up and a few more frames, so that a second grant would have had time to
    // show in the balance.
    ASSERT_TRUE(RunUntil([&] { return !Showing(UIWindowName::AddCurrency); }, 10.0f));
    Frames(5);
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 3120);
    EXPECT_EQ(WheelRecord::Current()->super_cost, 80) << "the refresh took the record in again";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(LuckyWheelSuperWindow::kOwedKey)) << "the stop settled the spin";
}

TEST_F(LuckyWheelTest, APrizeOwedByASpinTheRunDidNotSeeStopIsPaidOnceToItsOwnPlayer) {
    struct Case {
        const char* owed;
        int coinAfter;
        bool keptOwed;
    };
    // The owed string reads player|item|count. "u1|800" lacks the count and "eight" is not a
    // number, so both are dropped without payment.
    const Case cases[] = {
        {"u1|800|3000", 3120, false},   // this player's spin: paid once, the record cleared
        {"u2|800|3000", 120, true},     // another player's: left for that player
        {"u1|800", 120, false},         // a record that does not read is dropped
        {"u1|eight|3000", 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owed);
        UserData* user = UserData::GetInstance();
        user->user_id = "u1";
        user->SetCoin(120, true);
        engine::PlayerPrefs::SetString(LuckyWheelSuperWindow::kOwedKey, c.owed);
        // Called twice on purpose: the second call must not pay again, so 120 + 3000 stays 3120.
        LuckyWheelSuperWindow::PayOwedSpin();
        LuckyWheelSuperWindow::PayOwedSpin();
        EXPECT_EQ(user->GetCoin(), c.coinAfter);
        EXPECT_EQ(engine::PlayerPrefs::HasKey(LuckyWheelSuperWindow::kOwedKey), c.keptOwed);
        // Removes the record kept for u2, which would otherwise reach the next case.
        engine::PlayerPrefs::DeleteKey(LuckyWheelSuperWindow::kOwedKey);
    }
    // The price and the owed prize are taken together.
    UserData::GetInstance()->SetCash(80, true);
    // One call takes the price and writes the owed prize, so a run that ends in mid-spin still has
    // the record to pay from. The user is still u1 from the loop.
    LuckyWheelSuperWindow::TakeSpin(80, RewardData{900, 50});
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString(LuckyWheelSuperWindow::kOwedKey, ""), "u1|900|50");
}

}  // namespace
