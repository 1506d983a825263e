// When Home's pages get their content: none with the template, the page Home enters at in its entry frame,
// a page asked for at once, the rest one a frame; and a page built late is the same page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/HomeTestSupport.h"
#include "home/RankWindow.h"
#include "rewards/GiftWindow.h"
#include "shop/CoinShopWindow.h"

namespace {

int BuiltCount(const HomeWindow* home) {
    int n = 0;
    for (int i = 0; i < HomeWindow::kPages; ++i) n += home->IsPageBuilt(static_cast<HomePageEnum>(i)) ? 1 : 0;
    return n;
}

// Every object under `t` as its path, active state and component count, in hierarchy order.
void Describe(engine::Transform* t, const std::string& path, std::vector<std::string>& out) {
    engine::GameObject* go = t->gameObject();
    out.push_back(path + (go->activeSelf() ? " on " : " off ") + std::to_string(go->GetComponents<engine::Component>().size()));
    for (int i = 0; i < t->childCount(); ++i)
        Describe(t->GetChild(i), path + "/" + t->GetChild(i)->gameObject()->name(), out);
}

std::vector<std::string> Describe(engine::GameObject* page) {
    std::vector<std::string> out;
    Describe(page->transform(), page->name(), out);
    return out;
}

TEST_F(HomeTest, TheEntryPageIsBuiltInTheEntryFrameAndTheOthersOneAFrameAfter) {
    struct Case {
        HomePageEnum page;
        bool loggedIn;
        HomePageEnum shown;  // a login-only page shows Match to a logged-out player
    };
    const Case cases[] = {
        {HomePageEnum::Match, false, HomePageEnum::Match},
        {HomePageEnum::Rank, true, HomePageEnum::Rank},
        {HomePageEnum::Shop, true, HomePageEnum::Shop},
        {HomePageEnum::Inbox, false, HomePageEnum::Match},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        HttpNetWork::isLogin = c.loggedIn;
        ui()->Show(UIWindowName::Home, true, [&c](BaseWindow* w) { HomePage::Set(w, c.page); });
        // The first showing loads the template a frame later; once loaded, it is built within the request.
        HomeWindow* home = Win<HomeWindow>(UIWindowName::Home);
        for (int i = 0; i < 10 && !home; ++i) {
            Frame();
            home = Win<HomeWindow>(UIWindowName::Home);
        }
        ASSERT_NE(home, nullptr);
        // The template frame: the tabs and five empty pages.
        EXPECT_EQ(BuiltCount(home), 0);
        for (engine::GameObject* page : home->pages) {
            EXPECT_EQ(page->transform()->childCount(), 0) << page->name();
            EXPECT_FALSE(page->activeSelf()) << page->name();
        }
        for (engine::Toggle* toggle : home->toggles) EXPECT_NE(toggle, nullptr);
        // The entry frame: the page shown is complete, nothing else is built.
        Frame();
        ASSERT_EQ(home->CurState(), UIWindowState::Enter);
        EXPECT_EQ(home->CurrentPage(), c.shown);
        EXPECT_TRUE(home->IsPageBuilt(c.shown));
        EXPECT_GT(home->pages[static_cast<int>(c.shown)]->transform()->childCount(), 0);
        EXPECT_EQ(BuiltCount(home), 1);
        // Then one page a frame until all are.
        for (int built = 2; built <= HomeWindow::kPages; ++built) {
            Frame();
            EXPECT_EQ(BuiltCount(home), built);
        }
        Frame();
        EXPECT_EQ(BuiltCount(home), HomeWindow::kPages);
        for (int i = 0; i < HomeWindow::kPages; ++i)
            EXPECT_EQ(home->pages[i]->activeSelf(), i == static_cast<int>(c.shown)) << "page " << i;
        ui()->Close(UIWindowName::Home, false, true);
        ASSERT_TRUE(Gone(UIWindowName::Home));
        Frames(2);
    }
}

TEST_F(HomeTest, APageAskedForBeforeItIsBuiltIsBuiltAndShownAtOnce) {
    HttpNetWork::isLogin = true;
    ui()->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
    HomeWindow* home = nullptr;
    for (int i = 0; i < 10 && !(home && home->CurState() == UIWindowState::Enter); ++i) {
        Frame();
        home = Win<HomeWindow>(UIWindowName::Home);
    }
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(BuiltCount(home), 1);
    // The Rank page by message, the Inbox page by its tab, in the frame Home entered: each shows its content
    // before the call returns.
    ASSERT_FALSE(home->IsPageBuilt(HomePageEnum::Rank));
    Send(MessageDefine::Msg_HomeShowPage, MsgData(HomePageEnum::Rank));
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Rank);
    EXPECT_NE(home->pages[static_cast<int>(HomePageEnum::Rank)]->GetComponent<RankWindow>(), nullptr);
    EXPECT_TRUE(home->pages[static_cast<int>(HomePageEnum::Rank)]->GetComponent<RankWindow>()->isActiveAndEnabled());
    ASSERT_FALSE(home->IsPageBuilt(HomePageEnum::Inbox));
    home->toggles[static_cast<int>(HomePageEnum::Inbox)]->SetIsOn(true);
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Inbox);
    EXPECT_NE(home->pages[static_cast<int>(HomePageEnum::Inbox)]->GetComponent<GiftWindow>(), nullptr);
    EXPECT_FALSE(home->pages[static_cast<int>(HomePageEnum::Rank)]->activeSelf());
    // The pages asked for are not built twice; the rest follow.
    Frames(HomeWindow::kPages);
    EXPECT_EQ(BuiltCount(home), HomeWindow::kPages);
    EXPECT_EQ(home->pages[static_cast<int>(HomePageEnum::Rank)]->GetComponents<RankWindow>().size(), 1u);
    EXPECT_EQ(home->pages[static_cast<int>(HomePageEnum::Inbox)]->GetComponents<GiftWindow>().size(), 1u);
}

TEST_F(HomeTest, APageBuiltInTheBackgroundIsTheSameAsOneBuiltWhenAskedFor) {
    HttpNetWork::isLogin = true;
    // The Shop page built one frame after the entry, then shown.
    HomeWindow* home = OpenHome(HomePageEnum::Match);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->IsPageBuilt(HomePageEnum::Shop));
    home->ShowPage(HomePageEnum::Shop);
    Frames(3);
    ASSERT_NE(home->pages[static_cast<int>(HomePageEnum::Shop)]->GetComponent<CoinShopWindow>(), nullptr);
    const std::vector<std::string> background = Describe(home->pages[static_cast<int>(HomePageEnum::Shop)]);
    ui()->Close(UIWindowName::Home, false, true);
    ASSERT_TRUE(Gone(UIWindowName::Home));
    Frames(2);
    // A new Home entering at the Shop page, which builds it in the entry frame.
    home = OpenHome(HomePageEnum::Shop);
    ASSERT_NE(home, nullptr);
    Frames(3);
    EXPECT_EQ(Describe(home->pages[static_cast<int>(HomePageEnum::Shop)]), background);
}

}  // namespace
