/*
 * Drives the rate prompt through the real window flow: it is shown by name, awaited frame by
 * frame, and closed by a button or the back key. Opening and closing are spread over frames, so
 * the tests wait on a state instead of checking right after the call. A finished close is
 * recognised by the window turning up among the cached ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "platform/RateWindow.h"
#include "shell/GameUtil.h"
#include "shell/WindowTestSupport.h"

class RateWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        Route(UIWindowName::Rate, WindowRegistry::DefaultPath(UIWindowName::Rate));
        Build();
    }
    void TearDown() override {
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        WindowTest::TearDown();
    }
    // Looked up anew on each call. The result can be null until the window has been created, so
    // the waits test it before asking for its state.
    RateWindow* Rate() const { return Win<RateWindow>(UIWindowName::Rate); }
    RateWindow* ShowRate() {
        ui()->Show(UIWindowName::Rate, true);
        EXPECT_TRUE(RunUntil([&] { return Rate() && Rate()->CurState() == UIWindowState::DidEnter; }));
        return Rate();
    }
    void Press(const std::string& button) {
        engine::GameObject* go = GameUtil::FindChild(Rate()->gameObject(), button);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<engine::Button>()->Press();
    }
    bool Cached() const {
        const auto& cached = ui()->CachedWindows();
        return std::find(cached.begin(), cached.end(), Rate()) != cached.end();
    }
};

TEST_F(RateWindowTest, ContinueOpensTheStorePageAndOnlyClosesThePrompt) {
    engine::Settings::Set("store_page_url", "https://store.test/store/apps/details?id=");
    ShowRate();
    Press("btnContinue");
    EXPECT_EQ(engine::Application::LastOpenedURL(),
              "https://store.test/store/apps/details?id=" + engine::Application::identifier());
    EXPECT_TRUE(RunUntil([&] { return Cached(); }));
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Rate));
    // Going to the store leaves no "rate" entry in the preferences.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("rate"));
}

TEST_F(RateWindowTest, CancelClosesWithoutOpeningAnything) {
    ShowRate();
    Press("btnCancel");
    EXPECT_TRUE(RunUntil([&] { return Cached(); }));
    EXPECT_EQ(engine::Application::LastOpenedURL(), "");
}

TEST_F(RateWindowTest, TheBackKeyClosesThePromptOnlyOnceItHasEntered) {
    ui()->Show(UIWindowName::Rate, true);
    ASSERT_TRUE(RunUntil([&] { return Rate() && Rate()->CurState() == UIWindowState::Enter; }));
    Frames(3);  // inside the 0.3 s enter animation
    // Makes sure the back press really lands during the animation; otherwise the next check would
    // prove nothing.
    ASSERT_EQ(Rate()->CurState(), UIWindowState::Enter);
    ui()->OnBackPress();
    Frames(3);
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::Rate));

    ASSERT_TRUE(RunUntil([&] { return Rate()->CurState() == UIWindowState::DidEnter; }));
    ui()->OnBackPress();
    EXPECT_TRUE(RunUntil([&] { return Cached(); }));
    EXPECT_EQ(engine::Application::LastOpenedURL(), "");
}
