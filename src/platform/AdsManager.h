#pragma once
// The wrapper of the advertising service: starts it once, shows rewarded videos and interstitials, and
// pays a finished rewarded video to the open window that asked for it (remembered by VideoRewardHandler,
// paid as the feature offering that kind of video registered). While it runs, the two-button tip's right
// button shows an interstitial through it.
//
// The service's game id is the setting "ads_game_id" (a placeholder by default) and its test mode the
// setting "ads_test_mode" (on by default).
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "platform/AdsService.h"
#include "platform/VideoRewardHandler.h"

class AdsManager : public engine::MonoBehaviour, public IAdsListener {
public:
    static constexpr const char* kPlaceholderGameId = "1000001";

    std::string gameId;
    bool testMode = true;
    static inline std::string RewardedPlacementId = "video";
    std::string bannerPlacementId = "bannerPlacement";
    // The first wrapper that started; a second one does nothing.
    static inline engine::Handle<AdsManager> instance;
    engine::Handle<VideoRewardHandler> vrh;

    // The scene's wrapper: an object "AdsManager" that survives scene loads, with its reward handler.
    static AdsManager* Build();

    // The placement "video".
    static void ShowReweardedVideo();
    // True when the placement "video" is ready.
    static bool videoStatus();
    // The service's default placement, at once (whether it is ready is the service's affair); never for a
    // paying player.
    static void ShowInterstitial();
    // Shows the banner once its placement is ready, asking every 0.5 s.
    engine::Routine ShowBannerWhenReady();

    void OnAdsReady(const std::string& placementId) override {}
    void OnAdsDidError(const std::string& message) override {}
    void OnAdsDidStart(const std::string& placementId) override {}
    void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;

    void Start() override;
    void OnDestroy() override;

private:
    void PayRewardedVideo();

    // This wrapper set the tip's interstitial hook.
    bool wired_ = false;
};
