#pragma once
// Stand-in for the advertising service (rewarded videos, interstitials and banners by placement), which is
// not on this machine. It keeps what a real service would report: whether it was initialised, which
// placements are ready, what is on screen. Tests and the driver play the service's part through the
// control calls: MakeReady a placement, then Finish what is showing with Finished, Skipped or Failed.
//
// Like the real service it calls its listeners at once on the caller's thread (main thread only). Showing
// a placement that is not ready ends it at once as Failed. The trace shows "ad show PLACEMENT" for every
// placement asked for, "ad interstitial defaultPlacement" for an interstitial, and "ad finish RESULT" when one ends.
#include <string>
#include <vector>

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* ShowResultName(ShowResult result);

class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class AdsService {
public:
    // What Show() without a placement shows.
    static constexpr const char* DefaultPlacement = "defaultPlacement";

    // ---- The service's interface ----
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static const std::string& GameId();
    static bool TestMode();
    static void AddListener(IAdsListener* listener);
    static void RemoveListener(IAdsListener* listener);
    static bool IsReady(const std::string& placementId);
    static void Show();
    static void Show(const std::string& placementId);
    static void ShowBanner(const std::string& placementId);

    // ---- Control of the stand-in ----
    // Marks the placement ready (listeners hear OnAdsReady) or not.
    static void MakeReady(const std::string& placementId, bool ready = true);
    // Ends the placement on screen with the result; false when nothing is showing. A placement that was
    // watched is no longer ready, as with the real service.
    static bool Finish(ShowResult result);
    // Reports a service error to the listeners.
    static void RaiseError(const std::string& message);
    // The placement on screen, "" when none.
    static const std::string& Showing();
    // Every placement asked for, in order (shown or not).
    static const std::vector<std::string>& ShowRequests();
    static const std::vector<std::string>& Banners();
    // Forgets everything, listeners included.
    static void Reset();
};
