#pragma once
// What a feature shows on one of Home's pages. Home makes the five page objects (each stretched over the
// page area between the top bar and the tabs, active only while its page shows) and fills the Match page
// itself; the feature that owns another page's content registers it from its own .cpp, so that Home never
// names it:
//
//   REGISTER_HOME_PAGE(Equip, {.build = BuildEquipPage});
//   REGISTER_HOME_PAGE(Shop, {.build = BuildShopPage, .showAgain = JumpToSection});
//   REGISTER_HOME_PAGE(Rank, {.build = BuildRankPage, .onBack = RankBack});
//   REGISTER_HOME_PAGE(Match, {.parts = {BuildPager, BuildCards, BuildChests}});
//
// `build` fills the page object when the Home template is made; the component it adds runs its logic from
// OnEnable and OnDisable, as Home switches the page on and off (every page is switched off when Home exits,
// so each entry enables the shown page again). A page without a registration shows its title only.
#include <functional>
#include <vector>

#include "shell/HomePageEnum.h"

namespace engine {
class GameObject;
}

struct HomePageContent {
    // Fills the page object.
    std::function<void(engine::GameObject* page)> build;
    // The back key while this page shows: true when the page handled it; false lets Home go to Match.
    std::function<bool(engine::GameObject* page)> onBack;
    // "Msg_HomeShowPage" for this page while it already shows (the shop scrolls to the section in
    // HomePage::shopGotoPage).
    std::function<void(engine::GameObject* page)> showAgain;
    // Content made in parts (after `build` when a page has both), in order: Home makes one part a frame when
    // it makes the page ahead of need, and all that are left at once when the page is needed now. A part may
    // look up what the earlier parts made.
    std::vector<std::function<void(engine::GameObject* page)>> parts{};

    // Registers the content of a page (a later registration replaces an earlier one). Returns true so that
    // it can initialise a static.
    static bool Register(HomePageEnum page, HomePageContent content);
    // The registered content, or null.
    static const HomePageContent* Of(HomePageEnum page);
};

#define REGISTER_HOME_PAGE(PAGE, ...)                               \
    [[maybe_unused]] static const bool kHomePageContent_##PAGE = \
        HomePageContent::Register(HomePageEnum::PAGE, HomePageContent __VA_ARGS__)
