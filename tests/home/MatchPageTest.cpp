// The Match page: the fee check of an arena card, the free entry after a video, the arena-2 cool-down
// label, the bonus button's wait for the daily data and the wheel button's top bar.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "home/HomeTestSupport.h"
#include "shell/TimeManager.h"

namespace {

using M = MessageDefine;

// Fixture for the Match page. It overrides SingleEntry::SetFreeMatch and records the flag handed
// over, which tells a paid entry from a free one.
class MatchPageTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        freeMatch_ = -1;
        // The override is installed after the base set-up. Its lambda captures nothing and writes
        // to a static member.
        freeMatchHook_.emplace(SingleEntry::SetFreeMatch,
                               [](BaseWindow*, bool free) { freeMatch_ = free ? 1 : 0; });
    }
    void TearDown() override {
        // Removes the override before the base tears down, so it does not outlast the test.
        freeMatchHook_.reset();
        HomeTest::TearDown();
    }
    // Optional, so that the override's lifetime follows SetUp and TearDown and not that of the
    // fixture object.
    std::optional<decltype(SingleEntry::SetFreeMatch)::Override> freeMatchHook_;
    static inline int freeMatch_ = -1;  // what the match screen was given: -1 nothing, 0 paid, 1 free
};

// One fee case with its outcome. In each row exactly one of match, shopPage and shopPrompt is
// true.
struct FeeCase {
    const char* name;
    int coins;
    bool jumpToShop;
    bool match;        // the match screen opens, Home and the top bar close
    bool shopPage;     // Home switches to the shop's coin section
    bool shopPrompt;   // the go-to-shop prompt opens
};

TEST_F(MatchPageTest, AnArenaEntryChecksTheFeeAgainstTheCoins) {
    // Read from the configuration, so the cases stay on the boundary if the fee changes: the exact
    // fee is enough, one coin less is not.
    const int fee = GameData::GetInstance()->MatchDic.at(3).entry.fee;
    const FeeCase cases[] = {
        {"as many coins as the fee", fee, true, true, false, false},
        {"one coin short, jump on", fee - 1, true, false, true, false},
        {"one coin short, jump off", fee - 1, false, false, false, true},
    };
    for (const FeeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpNetWork::isLogin = true;
        UserData::GetInstance()->SetCoin(c.coins, true);
        UserData::GetInstance()->NoTipJump2Shop = c.jumpToShop;
        HomeWindow* home = OpenHome();
        // The arena list must be there before the click; a logged-in player's entry is looked up
        // in it.
        ArenaListArrives();
        // The member is static and still holds the previous case's value.
        freeMatch_ = -1;
        Send(M::Msg_ClickEntryCell, MsgData(3));
        Frames(5);
        EXPECT_EQ(OneVsOneGameConfig::pvpEntry, 3);
        EXPECT_EQ(OneVsOneGameConfig::curEntry.id, 3);
        // The panel's index is the arena number plus one, so arena 3 gives 4.
        EXPECT_EQ(HomeGamePanel::lastIndex, 4);
        EXPECT_EQ(Showing(UIWindowName::Match), c.match);
        // 0 means that a paid entry was passed on, -1 that the match screen was given nothing.
        EXPECT_EQ(freeMatch_, c.match ? 0 : -1);
        EXPECT_EQ(Showing(UIWindowName::Home), !c.match);
        EXPECT_EQ(Showing(UIWindowName::Top), !c.match);
        EXPECT_EQ(Showing(UIWindowName::GotoCoinShop), c.shopPrompt);
        // Home closes when the match screen opens, so its page is read only in the cases where it
        // stays.
        if (!c.match) {
            EXPECT_EQ(home->CurrentPage(), c.shopPage ? HomePageEnum::Shop : HomePageEnum::Match);
        }
        if (c.shopPage) {
            EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Coin);
        }
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), c.coins) << "the match screen takes the fee";
        ui()->CloseAllWindow(false, true);
        Frames(2);
        // Static as well; the coin section set by the second case must not carry over into the
        // third.
        HomePage::shopGotoPage = ShopPageEnum::Normal;
    }
}

// Both free-join callbacks are called directly, without playing a video. With 0 coins the normal
// fee check would refuse the entry.
TEST_F(MatchPageTest, AWatchedFreeJoinVideoEntersTheArenaFreeEvenWithoutTheCoins) {
    struct Case {
        int arena;
        int coolDown;
    };
    // Only arena 2 starts a cool-down, 86400 seconds or 24 hours; arena 1 leaves it at 0.
    for (const Case& c : {Case{1, 0}, Case{2, 86400}}) {
        SCOPED_TRACE(c.arena);
        HttpNetWork::isLogin = true;
        UserData::GetInstance()->SetCoin(0, true);
        UserData::GetInstance()->freeMatchCoolDown = 0;
        HomeWindow* home = OpenHome();
        ArenaListArrives();
        MessageLog log({M::Msg_ClickEntryCell});
        // Arenas count from 1, the cards from 0.
        SingleEntry* card = Panel(home)->pvpEntrys.at(c.arena - 1);
        // The card is entered here by hand because the click that would start the video is
        // skipped.
        SingleEntry::me = card;
        (c.arena == 1 ? card->OnVideoSuccessSingleEntryOnClickVideo1() : card->OnVideoSuccessSingleEntryOnClickVideo2());
        Frames(5);
        // The free entry does not go through the click message, which is the route with the fee
        // check.
        EXPECT_EQ(log.Count(M::Msg_ClickEntryCell), 0u);
        EXPECT_TRUE(Showing(UIWindowName::Match));
        EXPECT_EQ(freeMatch_, 1);
        EXPECT_FALSE(Showing(UIWindowName::Home));
        EXPECT_FALSE(Showing(UIWindowName::GotoCoinShop));
        EXPECT_EQ(OneVsOneGameConfig::pvpEntry, c.arena);
        EXPECT_EQ(HomeGamePanel::lastIndex, c.arena + 1);
        // The balance stays at 0 and does not go negative: no fee is taken.
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), 0);
        EXPECT_EQ(UserData::GetInstance()->freeMatchCoolDown, c.coolDown);
        ui()->CloseAllWindow(false, true);
        Frames(2);
    }
}

TEST_F(MatchPageTest, AnArenaClickWithoutTheArenaListOffersTheLogin) {
    HomeWindow* home = OpenHome();
    ASSERT_FALSE(Panel(home)->pvpEntrys.empty());
    EXPECT_TRUE(Panel(home)->pvpEntrys[0]->HasData()) << "logged out, the cards show the configuration's arenas";
    // The card has data to show, yet a click while logged out must end in the login tip.
    Panel(home)->pvpEntrys[0]->OnClickSelf();
    Frames(3);
    EXPECT_FALSE(Showing(UIWindowName::Match));
    EXPECT_EQ(TipText(), LoginTipText());

    // A number the list does not have is refused.
    ui()->Close(UIWindowName::TipsDoubleButton, false);
    HttpNetWork::isLogin = true;
    ArenaListArrives();
    // Now logged in and with the list present, so the unknown number 99 is the one reason left to
    // refuse.
    Send(M::Msg_ClickEntryCell, MsgData(99));
    Frames(3);
    EXPECT_FALSE(Showing(UIWindowName::Match));
    EXPECT_TRUE(Showing(UIWindowName::Home));
}

TEST_F(MatchPageTest, ArenaTwosFreeJoinLabelCountsTheCoolDownDownAndClearsIt) {
    // 3725 is 1 * 3600 + 2 * 60 + 5. The second value is one second short of a full day, the
    // largest label a new cool-down counts down through.
    EXPECT_EQ(SingleEntry::CoolDownLabel(3725), "01:02:05");
    EXPECT_EQ(SingleEntry::CoolDownLabel(86399), "23:59:59");
    HttpNetWork::isLogin = true;
    HomeWindow* home = OpenHome();
    ArenaListArrives();
    SingleEntry* second = Panel(home)->pvpEntrys.at(1);
    UserData* user = UserData::GetInstance();
    // The label shows the cool-down minus the time since this moment, so setting it to now leaves
    // the full 3725 seconds for the next frames.
    TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup();
    user->freeMatchCoolDown = 3725;
    Frames(2);
    EXPECT_EQ(second->videoTxt->text(), "01:02:05");
    EXPECT_NE(Panel(home)->pvpEntrys.at(0)->videoTxt->text(), "01:02:05") << "arena 1 has no cool-down";
    user->freeMatchCoolDown = 1;
    // Two seconds have passed on a cool-down of one. The value must end at exactly 0, and the
    // label must change back instead of stopping at zero.
    TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup() - 2.0f;
    Frames(2);
    EXPECT_EQ(user->freeMatchCoolDown, 0);
    EXPECT_NE(second->videoTxt->text(), "00:00:00");
}

TEST_F(MatchPageTest, TheBonusButtonWaitsForTheDailyDataAtMostFifteenSecondsThenOffersRetry) {
    HttpNetWork::isLogin = true;
    HomeWindow* home = OpenHome();
    Panel(home)->OnCliclAllBonus();
    Frames(3);
    EXPECT_TRUE(Showing(UIWindowName::Waiting));
    // The condition is never true, so this simply lets the time pass: one second short of the
    // limit the wait still runs, and two seconds later it is over.
    RunUntil([] { return false; }, HomeGamePanel::kBonusWaitSeconds - 1.0f);
    EXPECT_TRUE(Showing(UIWindowName::Waiting));
    EXPECT_EQ(TipText(), "");
    RunUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    EXPECT_FALSE(Showing(UIWindowName::AllBonus));
    // An assertion that stops the test, as the next step clicks a button in this tip.
    ASSERT_NE(TipText(), "");

    // Retry while the data has come opens the bonus page.
    RewardCache::Instance()->dailyData = std::make_shared<DailyData>();
    // The left button is the retry. The daily data is there by now, so the bonus page opens
    // without another full wait.
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::AllBonus); }, 3.0f));
}

// Closing Home has to cancel the wait itself, not just hide the waiting window.
TEST_F(MatchPageTest, ClosingHomeEndsTheBonusWait) {
    HttpNetWork::isLogin = true;
    OpenHome();
    Panel(Win<HomeWindow>(UIWindowName::Home))->OnCliclAllBonus();
    Frames(3);
    ASSERT_TRUE(Showing(UIWindowName::Waiting));
    ui()->Close(UIWindowName::Home, false);
    Frames(3);
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    // The data arrives after Home has closed. A wait that was still running would now open the
    // bonus page over whatever is showing.
    RewardCache::Instance()->dailyData = std::make_shared<DailyData>();
    RunUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(Showing(UIWindowName::AllBonus));
}

TEST_F(MatchPageTest, TheWheelButtonShrinksTheTopBarOnlyOnceTheWheelIsThere) {
    HttpNetWork::isLogin = true;
    HomeWindow* home = OpenHome();
    BaseWindow* top = Win<BaseWindow>(UIWindowName::Top);
    ASSERT_NE(top, nullptr);
    // The first click brings up no wheel window here, so the bar has to keep its scale of 1;
    // shrinking it at the click would leave the page without its top bar.
    Panel(home)->OnClickLuckyWheel();
    Frames(5);
    EXPECT_EQ(top->transform()->localScale().x, 1.0f) << "no wheel window: the bar stays";
    // With this target the click does open a wheel, and the bar goes to scale 0 once it is
    // showing.
    Panel(home)->jump2wheel = "super_wheel";
    Panel(home)->OnClickLuckyWheel();
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::SuperWheel); }, 3.0f));
    EXPECT_EQ(top->transform()->localScale().x, 0.0f);
}

TEST_F(MatchPageTest, TheBonusDotCountsTheDailyRewardAndTheFreeCoins) {
    struct Case {
        bool daily;
        bool coins;
        const char* dot;  // null: hidden
    };
    HttpNetWork::isLogin = true;
    HomeWindow* home = OpenHome();
    HomeGamePanel* panel = Panel(home);
    // Each available reward adds one to the number, and at 0 the dot is hidden altogether.
    for (const Case& c : {Case{true, true, "2"}, Case{true, false, "1"}, Case{false, true, "1"},
                          Case{false, false, nullptr}}) {
        UserData::GetInstance()->dailyRewardReceive = c.daily;
        RewardCache::Instance()->bonus = c.coins;
        // Sent after both flags are set, so that the panel counts the new values.
        Send(M::Msg_InitDot);
        EXPECT_EQ(panel->leftDot->activeSelf(), c.dot != nullptr);
        // The text of a hidden dot is not checked, as it has no meaning then.
        if (c.dot) {
            EXPECT_EQ(panel->leftDotTxt->text(), c.dot);
        }
    }
    // No free spin and no video: the wheel dot is hidden.
    UserData::GetInstance()->freeSpin = false;
    Send(M::Msg_InitDot);
    EXPECT_FALSE(panel->rightDot->activeSelf());
    UserData::GetInstance()->freeSpin = true;
    Send(M::Msg_InitDot);
    EXPECT_TRUE(panel->rightDot->activeSelf());
    // The free spin alone counts as one.
    EXPECT_EQ(panel->rightDotTxt->text(), "1");
}

}  // namespace

namespace {

TEST_F(MatchPageTest, TheSocialRewardIsGivenBackWithItsPopUpAndThePageWaitsForItsEnd) {
    HttpNetWork::isLogin = true;
    // The reward needs both the static flag and the stored pending mark, and they are set before
    // Home opens, since opening it is what pays.
    HomeGamePanel::showAward = true;
    engine::PlayerPrefs::SetInt("socialRewardPending", 1);
    // Read before OpenHome, which already adds the reward.
    const int64_t cash = UserData::GetInstance()->GetCash();
    HomeWindow* home = OpenHome();
    HomeGamePanel* panel = Panel(home);
    EXPECT_FALSE(HomeGamePanel::showAward);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), cash + HomeGamePanel::kSocialRewardCash);
    EXPECT_TRUE(Showing(UIWindowName::AddCurrency));
    EXPECT_TRUE(panel->showAwarding);
    // The end of the reward animation is what releases the page; until then showAwarding stays
    // true.
    Send(MessageDefine::Msg_RewardAnimOver);
    EXPECT_FALSE(panel->showAwarding);
    // Given back once only.
    ui()->CloseAllWindow(false, true);
    Frames(2);
    // The second opening must add nothing, so the cash is compared with the same sum as before.
    OpenHome();
    EXPECT_EQ(UserData::GetInstance()->GetCash(), cash + HomeGamePanel::kSocialRewardCash);
}

}  // namespace
