/*
 * Holds the one installed rule set; Current creates the practice rules when the pointer is empty,
 * which it is again after an engine reset.
 */
#include "gameplay/ShotRules.h"

#include "engine/Engine.h"
#include "gameplay/PracticeShotRules.h"

namespace {

std::shared_ptr<ShotRules> g_rules;

[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { g_rules.reset(); });
    return true;
}();

}  // namespace

ShotRules& ShotRules::Current() {
    if (!g_rules) g_rules = std::make_shared<PracticeShotRules>();
    return *g_rules;
}

void ShotRules::Use(std::shared_ptr<ShotRules> rules) {
    g_rules = std::move(rules);
}
