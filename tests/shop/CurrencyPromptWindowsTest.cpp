// The short-balance prompts: Go jumps to its shop section once the prompt has closed; Close never does.
#include <gtest/gtest.h>

#include "shop/CurrencyPromptWindows.h"
#include "ShopTestSupport.h"

namespace {

using CurrencyPromptWindowsTest = ShopTest;

TEST_F(CurrencyPromptWindowsTest, GoJumpsToTheSectionAfterClosingAndALaterCloseDoesNot) {
    struct Case {
        UIWindowName id;
        ShopPageEnum section;
    } cases[] = {{UIWindowName::GotoCoinShop, ShopPageEnum::Coin}, {UIWindowName::GotoCashShop, ShopPageEnum::Cash}};
    std::vector<HomePageEnum> pages;
    bool promptUpAtJump = false;
    UIWindowName current = UIWindowName::None;
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_HomeShowPage,
                                         funmsg(this, "page", [&](const MsgData& d) {
                                             pages.push_back(std::any_cast<HomePageEnum>(d));
                                             promptUpAtJump = promptUpAtJump || Showing(current);
                                         }));
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        pages.clear();
        current = c.id;
        HomePage::shopGotoPage = ShopPageEnum::Normal;
        ui()->Show(c.id);
        ASSERT_TRUE(Entered(c.id));
        Press(Win<BaseWindow>(c.id)->gameObject(), "btnGoto");
        ASSERT_TRUE(Gone(c.id));
        EXPECT_FALSE(promptUpAtJump);  // the prompt is gone before Home switches pages
        EXPECT_EQ(pages, (std::vector<HomePageEnum>{HomePageEnum::Shop}));
        EXPECT_EQ(HomePage::shopGotoPage, c.section);

        // Shown again from the cache and closed: no second jump.
        pages.clear();
        ui()->Show(c.id);
        ASSERT_TRUE(Entered(c.id));
        Press(Win<BaseWindow>(c.id)->gameObject(), "btnClose");
        ASSERT_TRUE(Gone(c.id));
        Frames(3);
        EXPECT_TRUE(pages.empty());
    }
}

TEST_F(CurrencyPromptWindowsTest, TheCashPromptClosesOnBackOnceEnteredAndItsVideoWaitsForAVideo) {
    ui()->Show(UIWindowName::CashNotEnough);
    ASSERT_TRUE(Entered(UIWindowName::CashNotEnough));
    auto* w = Win<CashNotEnoughWindow>(UIWindowName::CashNotEnough);
    ASSERT_NE(w->video, nullptr);
    EXPECT_FALSE(w->video->interactable());  // no rewarded video in this build
    ui()->OnBackPress();
    EXPECT_TRUE(Gone(UIWindowName::CashNotEnough));
}

}  // namespace
