/*
 * Connects the advertising service to the game. Start makes the first wrapper the shared instance,
 * registers it as listener and sets the tip windows' interstitial hook; the service then reports a
 * finished video to OnAdsDidFinish, which pays it through the reward type held by the handler.
 * OnDestroy undoes this wiring.
 */
#include "platform/AdsManager.h"

#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "shell/TipsDoubleButtonWindow.h"

AdsManager* AdsManager::Build() {
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    auto* handler = go->AddComponent<VideoRewardHandler>();
    auto* ads = go->AddComponent<AdsManager>();
    ads->vrh = handler;
    return ads;
}

void AdsManager::Start() {
    // A second wrapper stops here with wired_ still false, so destroying it leaves the first one's
    // hook in place.
    if (instance.Get()) return;
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // A gameId assigned before Start wins over the setting.
    if (gameId.empty()) gameId = engine::Settings::GetString("ads_game_id", kPlaceholderGameId);
    testMode = engine::Settings::GetBool("ads_test_mode", testMode);
    // The listener is added before the service starts, so that no early report is missed.
    AdsService::AddListener(this);
    AdsService::Initialize(gameId, testMode);
    // The tip windows sit below the advertising service and reach it through this hook.
    TipsDoubleButtonWindow::ShowInterstitial.Register(&AdsManager::ShowInterstitial);
    wired_ = true;
}

void AdsManager::OnDestroy() {
    AdsService::RemoveListener(this);
    if (instance.Get() == this) instance = {};
    if (wired_) TipsDoubleButtonWindow::ShowInterstitial.Clear();
}

void AdsManager::ShowReweardedVideo() {
    AdsService::Show(RewardedPlacementId);
}

bool AdsManager::videoStatus() {
    return AdsService::IsReady(RewardedPlacementId);
}

void AdsManager::ShowInterstitial() {
    if (UserData::GetInstance()->PayUser) {
        engine::Debug::Log("AdsManager: no interstitial for a paying player");
        return;
    }
    AdsService::Show();
}

engine::Routine AdsManager::ShowBannerWhenReady() {
    while (!AdsService::IsReady(bannerPlacementId)) co_await engine::WaitForSeconds(0.5f);
    AdsService::ShowBanner(bannerPlacementId);
}

void AdsManager::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    if (placementId == RewardedPlacementId) {
        engine::Debug::Log("placement id is :-----" + placementId);
        // Any result other than Finished pays nothing.
        if (result == ShowResult::Finished) PayRewardedVideo();
        return;
    }
    if (result == ShowResult::Failed) engine::Debug::LogWarning("The ad did not finish due to an error.");
}

void AdsManager::PayRewardedVideo() {
    VideoRewardHandler* handler = vrh.Get();
    if (!handler) return;
    if (VideoRewardHandler::Payer pay = VideoRewardHandler::PayerOf(handler->rewardType)) pay();
    // Cleared even when no payer was found, so that a repeated finish report does not find the
    // same reward type again.
    handler->rewardType = RewardType::None;
}
