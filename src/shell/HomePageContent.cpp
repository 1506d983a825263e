/*
 * Keeps one optional entry per page in a static table indexed by the enum's value; Register fills
 * entries and Of points into them.
 */
#include "shell/HomePageContent.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// Made on first use: registrations run from other files' static initialisers.
std::array<std::optional<HomePageContent>, 5>& Contents() {
    static std::array<std::optional<HomePageContent>, 5> contents;
    return contents;
}

// A negative value becomes a huge size_t, so the callers' upper bound test catches it too.
size_t Slot(HomePageEnum page) {
    return static_cast<size_t>(page);
}

}  // namespace

bool HomePageContent::Register(HomePageEnum page, HomePageContent content) {
    if (Slot(page) < Contents().size()) Contents()[Slot(page)] = std::move(content);
    return true;
}

const HomePageContent* HomePageContent::Of(HomePageEnum page) {
    if (Slot(page) >= Contents().size() || !Contents()[Slot(page)]) return nullptr;
    return &*Contents()[Slot(page)];
}
