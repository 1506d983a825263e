// The top bar: its buttons' gate (the wheel lock, the login) and the shop sections it leads to. That it lies
// over none of the level map's buttons is tested with the flows, which see the campaign's map.
#include <gtest/gtest.h>

#include <string>

#include "home/HomeTestSupport.h"

namespace {

TEST_F(HomeTest, TheBalancesLeadToTheirShopSectionsUnlessAWheelSpinsOrThePlayerIsLoggedOut) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool canTouch;
        bool tip;
        bool shop;
    };
    for (const Case& c : {Case{"logged in", true, true, false, true}, Case{"logged out", false, true, true, false},
                          Case{"a wheel spins", false, false, false, false},
                          Case{"a wheel spins, logged in", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        HttpNetWork::isLogin = c.loggedIn;
        HomeWindow* home = OpenHome();
        auto* top = Win<LobbyWindow>(UIWindowName::Top);
        ASSERT_TRUE(Entered(UIWindowName::Top));
        LobbyWindow::canTouch = c.canTouch;
        for (ShopPageEnum section : {ShopPageEnum::Coin, ShopPageEnum::Cash}) {
            HomePage::shopGotoPage = ShopPageEnum::Normal;
            section == ShopPageEnum::Coin ? top->OnClickCoinShop() : top->OnClickCashShop();
            Frames(3);
            EXPECT_EQ(home->CurrentPage() == HomePageEnum::Shop, c.shop);
            EXPECT_EQ(HomePage::shopGotoPage, c.shop ? section : ShopPageEnum::Normal);
            EXPECT_EQ(TipText() != "", c.tip);
            ui()->Close(UIWindowName::TipsDoubleButton, false);
            home->ShowPage(HomePageEnum::Match);
            Frames(2);
        }
        top->OnClickHead();
        Frames(3);
        EXPECT_EQ(TipText() != "", c.tip);
        ui()->CloseAllWindow(false, true);
        Frames(2);
        LobbyWindow::canTouch = true;
    }
}

}  // namespace
