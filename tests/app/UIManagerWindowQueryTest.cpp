/*
 * Asks the window query about names and visible windows, first with no window manager, then with
 * one that has two windows open, and finally just after one is closed.
 */
#include "archery/UIManagerWindowQuery.h"

#include <gtest/gtest.h>

#include "shell/UIManager.h"
#include "shell/WaitingWindow.h"
#include "support/EngineFixture.h"

namespace {

class UIManagerWindowQueryTest : public EngineTest {};

TEST_F(UIManagerWindowQueryTest, AnswersFromTheLiveWindowManager) {
    UIManagerWindowQuery windows;
    // Names are known even before a manager exists. They must match exactly, including case, and
    // "None" does not count as a window.
    EXPECT_TRUE(windows.IsKnown("TipsSingleButton"));
    EXPECT_FALSE(windows.IsKnown("None"));
    EXPECT_FALSE(windows.IsKnown("tipssinglebutton"));
    EXPECT_FALSE(windows.IsShowing("TipsSingleButton"));
    EXPECT_EQ(windows.Describe(), "no window manager");

    UIManager* manager = UIManager::BuildUIRoot();
    EXPECT_EQ(windows.Describe(), "none");
    manager->Show(UIWindowName::TipsSingleButton, false);
    WaitingHold waiting;
    waiting.Begin();
    // Gives the opening windows time to finish, so that the tips window has reached DidEnter.
    Frames(90);
    EXPECT_TRUE(windows.IsShowing("TipsSingleButton"));
    EXPECT_TRUE(windows.IsShowing("Waiting"));
    EXPECT_FALSE(windows.IsShowing("Loading"));
    const std::string seen = windows.Describe();
    EXPECT_NE(seen.find("TipsSingleButton (DidEnter)"), std::string::npos) << seen;
    EXPECT_NE(seen.find("Waiting ("), std::string::npos) << seen;

    manager->Close(UIWindowName::TipsSingleButton);
    // No frame runs after Close, so the window must stop counting as showing at once.
    EXPECT_FALSE(windows.IsShowing("TipsSingleButton")) << "closing windows no longer show";
}

}  // namespace
