// When Home's pages get their content: none with the template, the page Home enters at in the frames before
// it enters, a page asked for at once (what is left of it), the rest a part a frame; and a page built late
// or in parts is the same page.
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

TEST_F(HomeTest, TheEntryPageIsBuiltBeforeHomeEntersAndTheOthersAPartAFrameAfter) {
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
        // Until it enters, Home stays invisible and makes the page it shows, a part a frame, and nothing else.
        auto* group = home->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        int before = 0;
        for (; before < 10 && home->CurState() != UIWindowState::Enter; ++before) {
            EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
            for (int i = 0; i < HomeWindow::kPages; ++i) {
                if (i == static_cast<int>(c.shown)) continue;
                EXPECT_EQ(home->pages[i]->transform()->childCount(), 0) << "page " << i;
            }
            Frame();
        }
        // The entry frame: the page shown is complete and visible, nothing else is built.
        ASSERT_EQ(home->CurState(), UIWindowState::Enter);
        EXPECT_GT(group->alpha(), 0.0f);
        EXPECT_EQ(home->CurrentPage(), c.shown);
        EXPECT_TRUE(home->IsPageBuilt(c.shown));
        EXPECT_GT(home->pages[static_cast<int>(c.shown)]->transform()->childCount(), 0);
        EXPECT_EQ(BuiltCount(home), 1);
        // Then a part a frame: never two pages finished in one frame, all of them soon.
        for (int i = 0; i < 12 && BuiltCount(home) < HomeWindow::kPages; ++i) {
            const int built = BuiltCount(home);
            Frame();
            EXPECT_LE(BuiltCount(home), built + 1);
        }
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

TEST_F(HomeTest, APageAskedForWhileHalfMadeIsFinishedAtOnceAndIsTheSameAsOneMadeWhole) {
    HttpNetWork::isLogin = true;
    constexpr int kRank = static_cast<int>(HomePageEnum::Rank);
    // The Rank page asked for while the background has made some of its parts but not all.
    ui()->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
    HomeWindow* home = nullptr;
    for (int i = 0; i < 40; ++i) {
        Frame();
        home = Win<HomeWindow>(UIWindowName::Home);
        if (home && home->pages[kRank]->transform()->childCount() > 0) break;
    }
    ASSERT_NE(home, nullptr);
    ASSERT_GT(home->pages[kRank]->transform()->childCount(), 0);
    ASSERT_FALSE(home->IsPageBuilt(HomePageEnum::Rank)) << "the Rank page is made in parts";
    home->ShowPage(HomePageEnum::Rank);
    EXPECT_TRUE(home->IsPageBuilt(HomePageEnum::Rank));
    EXPECT_EQ(home->CurrentPage(), HomePageEnum::Rank);
    Frames(3);
    const std::vector<std::string> inParts = Describe(home->pages[kRank]);
    ui()->Close(UIWindowName::Home, false, true);
    ASSERT_TRUE(Gone(UIWindowName::Home));
    Frames(2);
    // A new Home asked for the Rank page in the frame it enters, before the background has begun it.
    ui()->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
    ASSERT_TRUE(RunUntil([&] { return Win<HomeWindow>(UIWindowName::Home) &&
                                      Win<HomeWindow>(UIWindowName::Home)->CurState() == UIWindowState::Enter; }));
    home = Win<HomeWindow>(UIWindowName::Home);
    ASSERT_EQ(home->pages[kRank]->transform()->childCount(), 0);
    home->ShowPage(HomePageEnum::Rank);
    Frames(3);
    EXPECT_EQ(Describe(home->pages[kRank]), inParts);
}

}  // namespace
