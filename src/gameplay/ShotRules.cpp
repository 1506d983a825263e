#include "gameplay/ShotRules.h"

#include "duel/OneVsOneGameConfig.h"
#include "engine/Engine.h"

namespace {

std::shared_ptr<CampaignShotRules> g_campaign;
std::shared_ptr<DuelShotRules> g_duel;

[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] {
        g_campaign.reset();
        g_duel.reset();
    });
    return true;
}();

}  // namespace

Target* BasicDuelRules::CurTarget1() {
    return target1.IsSet() ? target1.Get() : OneVsOneGameConfig::CurTarget1.Get();
}

Target* BasicDuelRules::CurTarget2() {
    return target2.IsSet() ? target2.Get() : OneVsOneGameConfig::CurTarget2.Get();
}

CampaignShotRules& ShotRules::Campaign() {
    if (!g_campaign) g_campaign = std::make_shared<BasicCampaignRules>();
    return *g_campaign;
}

DuelShotRules& ShotRules::Duel() {
    if (!g_duel) g_duel = std::make_shared<BasicDuelRules>();
    return *g_duel;
}

void ShotRules::SetCampaign(std::shared_ptr<CampaignShotRules> rules) {
    g_campaign = std::move(rules);
}

void ShotRules::SetDuel(std::shared_ptr<DuelShotRules> rules) {
    g_duel = std::move(rules);
}
