// The credits roll and the special thanks.
#include <gtest/gtest.h>

#include "home/CreditsWindow.h"
#include "home/HomeTestSupport.h"
#include "net/NetTestSupport.h"

namespace {

using M = MessageDefine;

// RunUntil with a condition that is never true just lets time pass, so the roll is seen still
// showing 15 seconds after the window has entered and gone at most 16 seconds later. The root
// starts half a canvas below the centre and ends at half a canvas plus kRollLength above it, and
// the lobby music is asked for once over the whole run.
TEST_F(HomeTest, TheCreditsRollFromBelowTheCanvasPastItsTopInThirtySecondsAndClose) {
    MessageLog music;
    music.Watch(M::PLAY_LobbyBGM);
    ui()->Show(UIWindowName::Credits, true);
    ASSERT_TRUE(RunUntil([&] { return Win<CreditsWindow>(UIWindowName::Credits) != nullptr; }));
    auto* w = Win<CreditsWindow>(UIWindowName::Credits);
    Frames(2);
    const float height = static_cast<engine::RectTransform*>(w->transform())->rect().height;
    EXPECT_FLOAT_EQ(w->root->anchoredPosition().y, -height * 0.5f);
    ASSERT_TRUE(Entered(UIWindowName::Credits));
    RunUntil([] { return false; }, 15.0f);
    EXPECT_TRUE(Showing(UIWindowName::Credits));
    EXPECT_TRUE(Gone(UIWindowName::Credits, 16.0f));
    EXPECT_NEAR(w->root->anchoredPosition().y, height * 0.5f + CreditsWindow::kRollLength, 1.0f);
    EXPECT_EQ(music.Count(M::PLAY_LobbyBGM), 1u);
}

// Both taps land in the same frame, before the close can finish. The music count shows that the
// second tap did not run the closing steps again.
TEST_F(HomeTest, TappingTheCreditsTwiceClosesThemOnce) {
    MessageLog music;
    music.Watch(M::PLAY_LobbyBGM);
    ui()->Show(UIWindowName::Credits, true);
    ASSERT_TRUE(Entered(UIWindowName::Credits));
    auto* w = Win<CreditsWindow>(UIWindowName::Credits);
    w->OnClick();
    w->OnClick();
    EXPECT_TRUE(w->trigger->triggers.empty());
    EXPECT_TRUE(Gone(UIWindowName::Credits));
    EXPECT_EQ(music.Count(M::PLAY_LobbyBGM), 1u);
}

// No login is set here because the fixture starts logged out.
TEST_F(HomeTest, TheSpecialThanksContactAsksALoggedOutPlayerToLogIn) {
    ui()->Show(UIWindowName::SpecialThanks, true);
    ASSERT_TRUE(Entered(UIWindowName::SpecialThanks));
    Win<SpecialThanksWindow>(UIWindowName::SpecialThanks)->OnClickContact();
    EXPECT_TRUE(RunUntil([&] { return TipText() == LoginTipText(); }));
}

}  // namespace
