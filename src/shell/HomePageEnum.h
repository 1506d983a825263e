#pragma once
// The five pages of the home screen; also the boxed payload of "Msg_HomeShowPage".
enum class HomePageEnum { Inbox = 0, Equip = 1, Match = 2, Shop = 3, Rank = 4 };

class BaseWindow;

// The page a Home window about to enter opens at, set from the Show callback by windows below the home
// screen, which cannot name the home window: the home window registers how.
struct HomePage {
    static inline void (*SetPage)(BaseWindow* home, HomePageEnum page) = nullptr;

    static void Set(BaseWindow* home, HomePageEnum page) {
        if (SetPage) SetPage(home, page);
    }
};
