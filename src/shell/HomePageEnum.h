#pragma once
// The five pages of the home screen (also the boxed payload of "Msg_HomeShowPage") and the sections of its
// shop page, with what windows below the home screen use of it: they cannot name the home window or the
// shop page, so the page hook is registered by Home and the shop sections are kept here.
#include "engine/Hook.h"

enum class HomePageEnum { Inbox = 0, Equip = 1, Match = 2, Shop = 3, Rank = 4 };

// The sections of the shop page.
enum class ShopPageEnum { Normal = 0, Cash = 1, Coin = 2, Box = 3, HwBox = 4 };

class BaseWindow;

struct HomePage {
    // The page a Home window about to enter opens at, set from the Show callback.
    static inline engine::Hook<void(BaseWindow* home, HomePageEnum page)> SetPage;

    // The shop section that the shop page scrolls to the next time it shows; set before sending
    // "Msg_HomeShowPage" with Shop. The shop page resets it to Normal once it has scrolled.
    static inline ShopPageEnum shopGotoPage = ShopPageEnum::Normal;
    // The section Home copies into shopGotoPage whenever it switches the Shop page on by its tab or opens
    // at it (the wheels and the duel result set it); reset with shopGotoPage.
    static inline ShopPageEnum ifShopGotoPos = ShopPageEnum::Normal;

    static void Set(BaseWindow* home, HomePageEnum page) {
        if (SetPage) SetPage(home, page);
    }
    // The one way to the shop: the section, then "Msg_HomeShowPage" with Shop.
    static void GoToShop(ShopPageEnum section);
};
