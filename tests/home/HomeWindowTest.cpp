// The home screen: its tabs behind the login gate with their switch counters, the page it opens at, the way
// to the shop sections, the back key and the two red dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/HomeTestSupport.h"
#include "engine/ui/UI.h"
#include "home/HomeItemCell.h"
#include "shell/HomePageContent.h"

namespace {

using M = MessageDefine;

// One press of a tab: the login state it happens in, the page that must be showing afterwards, and
// whether the login tip must appear.
struct TabCase {
    HomePageEnum tab;
    bool loggedIn;
    HomePageEnum shown;
    bool loginTip;
    int counter;  // the page-switch counter it adds to, -1 none
};

// Each row starts from Match, since the end of the loop goes back there. Logged in, the pressed
// tab wins; logged out, the same four tabs must leave Match showing and count nothing.
TEST_F(HomeTest, ATabShowsItsPageLoggedInAndALoginOnlyTabLoggedOutOffersTheLoginAndStaysOnMatch) {
    const TabCase cases[] = {
        {HomePageEnum::Inbox, true, HomePageEnum::Inbox, false, 2},
        {HomePageEnum::Equip, true, HomePageEnum::Equip, false, 3},
        {HomePageEnum::Shop, true, HomePageEnum::Shop, false, -1},
        {HomePageEnum::Rank, true, HomePageEnum::Rank, false, 4},
        {HomePageEnum::Inbox, false, HomePageEnum::Match, true, -1},
        {HomePageEnum::Equip, false, HomePageEnum::Match, true, -1},
        {HomePageEnum::Shop, false, HomePageEnum::Match, true, -1},
        {HomePageEnum::Rank, false, HomePageEnum::Match, true, -1},
    };
    HomeWindow* home = OpenHome();
    ASSERT_NE(home, nullptr);
    for (const TabCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tab)) + (c.loggedIn ? " logged in" : " logged out"));
        HttpNetWork::isLogin = c.loggedIn;
        // Copied by value, because the counters keep adding up over the rows and only the
        // difference made by this press is checked. Inbox logged in must raise counter 2 by one
        // and leave the others alone.
        const std::vector<int> before = InterstitialController::OpData->pageSwitchRecord;
        home->toggles[static_cast<int>(c.tab)]->SetIsOn(true);
        Frames(3);
        EXPECT_EQ(home->CurrentPage(), c.shown);
        for (int i = 0; i < HomeWindow::kPages; ++i)
            EXPECT_EQ(home->pages[i]->activeSelf(), i == static_cast<int>(c.shown)) << "page " << i;
        // A refused press has already switched its own toggle on, so the selection has to be
        // handed back to Match along with the page.
        EXPECT_TRUE(home->toggles[static_cast<int>(c.shown)]->isOn());
        // Compares two booleans, so a row without a tip also fails if the login tip turns up.
        EXPECT_EQ(TipText() == LoginTipText(), c.loginTip) << TipText();
        const std::vector<int>& after = InterstitialController::OpData->pageSwitchRecord;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i] - before[i], static_cast<int>(i) == c.counter ? 1 : 0) << "counter " << i;
        // A tip left open would be read as the next row's. The return to Match comes after the
        // counters were compared and before the next copy, so it cannot disturb either row.
        ui()->Close(UIWindowName::TipsDoubleButton, false);
        home->ShowPage(HomePageEnum::Match);
        Frames(2);
    }
}

// Page 7 lies past the last page and must land on Inbox, as page 0 does. Page 3 needs a login, so
// logged out it gives way to Match.
TEST_F(HomeTest, HomeOpensAtThePageItWasGivenAndEveryEntrySetsTheLobbysNextPageBackToMatch) {
    struct Case {
        int page;
        bool loggedIn;
        HomePageEnum shown;
    };
    for (const Case& c : {Case{0, true, HomePageEnum::Inbox}, Case{7, true, HomePageEnum::Inbox},
                          Case{4, true, HomePageEnum::Rank}, Case{3, false, HomePageEnum::Match},
                          Case{2, false, HomePageEnum::Match}}) {
        SCOPED_TRACE(c.page);
        HttpNetWork::isLogin = c.loggedIn;
        // Set to something other than Match, otherwise the check below would pass even if entering
        // Home never touched it.
        HomeWindow::willGoto = HomePageEnum::Shop;
        HomeWindow* home = OpenHome(static_cast<HomePageEnum>(c.page));
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->CurrentPage(), c.shown);
        EXPECT_EQ(HomeWindow::willGoto, HomePageEnum::Match);
        ui()->Close(UIWindowName::TipsDoubleButton, false);
        ui()->Close(UIWindowName::Home, false);
        // Home has to be fully closed before the next row, so that each row goes through a new
        // entry.
        ASSERT_TRUE(Gone(UIWindowName::Home));
        for (engine::GameObject* p : home->pages) EXPECT_FALSE(p->activeSelf()) << "every page ends with Home";
    }
}

// Home is given Cash and the senders ask for Coin and then Box, so the section left in
// shopGotoPage tells whose choice won.
TEST_F(HomeTest, TheShopKeepsTheSectionASenderChoseAndItsTabTakesTheSectionHomeWasGiven) {
    // A stand-in for the shop page that counts how often it was asked to scroll while already showing.
    static int scrolled = 0;
    // A static is initialised once per process, so it is zeroed by hand in case the test is
    // repeated.
    scrolled = 0;
    const HomePageContent* real = HomePageContent::Of(HomePageEnum::Shop);
    // Kept as a copy so that the page's own content can be registered again at the end; the
    // registry is shared with the tests that follow.
    const HomePageContent kept = real ? *real : HomePageContent{};
    HomePageContent scrolls;
    scrolls.showAgain = [](engine::GameObject*) { ++scrolled; };
    HomePageContent::Register(HomePageEnum::Shop, scrolls);

    HttpNetWork::isLogin = true;
    HomePage::ifShopGotoPos = ShopPageEnum::Cash;
    HomeWindow* home = OpenHome();
    HomePage::GoToShop(ShopPageEnum::Coin);
    Frames(2);
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Shop);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Coin) << "the sender's section, not Home's";
    EXPECT_FALSE(home->outMsg);
    EXPECT_EQ(scrolled, 0);

    // Already on the Shop page: the page scrolls, the tab is left alone.
    HomePage::GoToShop(ShopPageEnum::Box);
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Box);
    EXPECT_TRUE(home->outMsg);

    // The tab, pressed after another page, takes the section Home was given.
    home->ShowPage(HomePageEnum::Match);
    // The Box request left outMsg set, as no tab change followed it. Clearing it makes the next
    // press count as the player's own, which takes Cash instead of keeping Box.
    home->outMsg = false;
    home->toggles[static_cast<int>(HomePageEnum::Shop)]->SetIsOn(true);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    HomePageContent::Register(HomePageEnum::Shop, kept);
}

TEST_F(HomeTest, TheBackKeyGoesToMatchFromAPageAndAsksBeforeExitingFromMatch) {
    static int rankAsked = 0;
    static bool rankHandles = true;
    rankAsked = 0;
    const HomePageContent* real = HomePageContent::Of(HomePageEnum::Rank);
    const HomePageContent kept = real ? *real : HomePageContent{};
    HomePageContent asks;
    asks.onBack = [](engine::GameObject*) {
        ++rankAsked;
        return rankHandles;
    };
    HomePageContent::Register(HomePageEnum::Rank, asks);
    HttpNetWork::isLogin = true;
    ui()->Show(UIWindowName::Home, true);
    // Waits for Enter only, not DidEnter as OpenHome does, to catch Home while it is still coming
    // in.
    ASSERT_TRUE(RunUntil([&] { return Win<HomeWindow>(UIWindowName::Home) &&
                                      Win<HomeWindow>(UIWindowName::Home)->CurState() == UIWindowState::Enter; }));
    HomeWindow* home = Win<HomeWindow>(UIWindowName::Home);
    home->BackPress();
    Frames(3);
    EXPECT_FALSE(Showing(UIWindowName::TipsDoubleButton)) << "ignored while Home does not take input yet";
    ASSERT_TRUE(Entered(UIWindowName::Home));

    for (HomePageEnum from : {HomePageEnum::Inbox, HomePageEnum::Equip, HomePageEnum::Shop}) {
        home->ShowPage(from);
        home->BackPress();
        EXPECT_EQ(home->CurrentPage(), HomePageEnum::Match) << static_cast<int>(from);
    }
    home->ShowPage(HomePageEnum::Rank);
    home->BackPress();
    EXPECT_EQ(rankAsked, 1);
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Rank) << "the board handled the key";
    // With the page now declining the key, the same press falls through to the usual way back to
    // Match.
    rankHandles = false;
    home->BackPress();
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Match);

    home->BackPress();
    Frames(3);
    // The exit question is recognised as a two-button tip that has a text and is not the login
    // one.
    EXPECT_NE(TipText(), "");
    EXPECT_NE(TipText(), LoginTipText());
    rankHandles = true;
    HomePageContent::Register(HomePageEnum::Rank, kept);
}

// The equipment dot adds up its lists, so two bows and one sight show as 3, while the inbox dot
// shows the unread count itself.
TEST_F(HomeTest, TheDotsShowTheirCountsAndHideAtZero) {
    HttpNetWork::isLogin = true;
    UserData* user = UserData::GetInstance();
    user->dotRecord = std::make_shared<DotRecord>();
    user->dotRecord->bows = {1, 2};
    user->dotRecord->sights = {3};
    DataCache::Instance()->unreadEmails = 4;
    HomeWindow* home = OpenHome();
    EXPECT_TRUE(home->EquipDot->activeSelf());
    EXPECT_EQ(home->EquipDotTxt->text(), "3");
    EXPECT_TRUE(home->InboxDot->activeSelf());
    EXPECT_EQ(home->InboxDotTxt->text(), "4");

    user->dotRecord->bows.clear();
    user->dotRecord->sights.clear();
    DataCache::Instance()->unreadEmails = 0;
    // The counts are plain data, so the open Home is told by message to read them again.
    Send(M::Msg_UpdateEquipDot);
    Send(M::Msg_UpdateInboxDot);
    EXPECT_FALSE(home->EquipDot->activeSelf());
    EXPECT_FALSE(home->InboxDot->activeSelf());

    // Logged out the equipment dot is left as it was.
    user->dotRecord->arrows = {5};
    HttpNetWork::isLogin = false;
    Send(M::Msg_UpdateEquipDot);
    EXPECT_FALSE(home->EquipDot->activeSelf());
}

}  // namespace

namespace {

// The cell is put together by hand, with three distinct sprites that are compared by pointer. Four
// qualities share the three backgrounds: Epic and Legend both take yellow.
TEST_F(HomeTest, AnItemCellShowsItsPictureNameAndQualityBackground) {
    auto* go = engine::UI::CreateObject("cell")->gameObject();
    auto* cell = go->AddComponent<HomeItemCell>();
    cell->icon = engine::UI::CreateObject("icon", go->transform())->gameObject()->AddComponent<engine::Image>();
    cell->bg = engine::UI::CreateObject("bg", go->transform())->gameObject()->AddComponent<engine::Image>();
    cell->nameTxt = engine::UI::CreateObject("name", go->transform())->gameObject()->AddComponent<engine::Text>();
    cell->green = std::make_shared<engine::Sprite>("green", "green", engine::Rect(0, 0, 1, 1));
    cell->blue = std::make_shared<engine::Sprite>("blue", "blue", engine::Rect(0, 0, 1, 1));
    cell->yellow = std::make_shared<engine::Sprite>("yellow", "yellow", engine::Rect(0, 0, 1, 1));
    struct Case {
        EquipQuality quality;
        const std::shared_ptr<engine::Sprite>& bg;
    };
    for (const Case& c : {Case{EquipQuality::Normal, cell->green}, Case{EquipQuality::Rare, cell->blue},
                          Case{EquipQuality::Epic, cell->yellow}, Case{EquipQuality::Legend, cell->yellow}}) {
        Category item;
        item.id = 101;
        item.name = "Training Field";
        item.quality = c.quality;
        cell->SetItemData(item);
        EXPECT_EQ(cell->bg->sprite(), c.bg);
        EXPECT_EQ(cell->nameTxt->text(), engine::LocalizationManager::GetTranslation("Training Field"));
    }
}

}  // namespace

namespace {

TEST_F(HomeTest, TheFlyToEquipmentAnimationSendsEachItemToTheEquipTabInTurnAndRemovesIt) {
    HomeWindow* home = OpenHome();
    // The animation destroys the items on arrival. A handle then gives null, where a plain pointer
    // would be left dangling.
    engine::Handle<engine::GameObject> first(engine::UI::CreateObject("fly1", home->transform())->gameObject());
    engine::Handle<engine::GameObject> second(engine::UI::CreateObject("fly2", home->transform())->gameObject());
    home->list = {static_cast<engine::RectTransform*>(first.Get()->transform()),
                  static_cast<engine::RectTransform*>(second.Get()->transform())};
    const engine::Vector3 tab = home->toggles[static_cast<int>(HomePageEnum::Equip)]->transform()->position();
    const float start = (first.Get()->transform()->position() - tab).magnitude();
    // The items must start well away from the tab, or the comparison with 0.3 of the starting
    // distance would mean little.
    ASSERT_GT(start, 100.0f);
    home->DoMoveAnim();
    RunUntil([] { return false; }, 0.7f);
    ASSERT_TRUE(first.Get() && second.Get());
    const float firstLeft = (first.Get()->transform()->position() - tab).magnitude();
    const float secondLeft = (second.Get()->transform()->position() - tab).magnitude();
    EXPECT_LT(firstLeft, 0.3f * start);
    EXPECT_GT(secondLeft, firstLeft) << "the second item starts 0.2 s later";
    RunUntil([] { return false; }, 0.2f);
    EXPECT_EQ(first.Get(), nullptr) << "gone on arrival at 0.8 s";
    ASSERT_NE(second.Get(), nullptr);
    RunUntil([] { return false; }, 0.2f);
    EXPECT_EQ(second.Get(), nullptr);
}

}  // namespace
