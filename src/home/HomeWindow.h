#pragma once
// The home screen (window Home = 34): five pages behind five tabs; every page but Match needs a login. The
// opener sets `page` in the Show callback; "Msg_HomeShowPage" switches the page while the window shows.
#include <array>

#include "engine/GameObject.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/funmsg.h"

class HomeWindow : public BaseWindow {
public:
    // The page the lobby controller gives Home after a game mode.
    static inline HomePageEnum willGoto = HomePageEnum::Match;
    // Home has seen a logged-in player (each time it enters); the login flow registers what that ends.
    static inline void (*SawLoggedInPlayer)() = nullptr;

    HomePageEnum page = HomePageEnum::Match;
    std::array<engine::GameObject*, 5> pages{};

    HomePageEnum CurrentPage() const { return current; }
    // Switches to the page; refused (false) for a page that needs a login while logged out.
    bool ShowPage(HomePageEnum target);
    void OnClickExit();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;

private:
    void OnShowPage(HomePageEnum page);

    HomePageEnum current = HomePageEnum::Match;
};
