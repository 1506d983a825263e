/*
 * Keeps one process-wide state of listeners, ready placements and the placement on screen, and
 * turns calls on it into listener callbacks. A placement goes through Initialize and MakeReady,
 * then Show puts it on screen and Finish takes it off; a refused Show reports Failed itself. State
 * is changed before listeners are told, so a callback may call back into the service and find it
 * up to date.
 */
#include "platform/AdsService.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/Trace.h"

namespace {

struct State {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    std::vector<IAdsListener*> listeners;
    std::set<std::string> ready;
    // Empty stands for nothing on screen; Show and Finish both decide by that.
    std::string showing;
    std::vector<std::string> requests;
    std::vector<std::string> banners;
};

State& S() {
    static State s;
    return s;
}

// Listeners added or removed during a call take effect for the next one; a removed one is not called.
void Notify(const std::function<void(IAdsListener*)>& call) {
    std::vector<IAdsListener*> snapshot = S().listeners;
    for (IAdsListener* l : snapshot) {
        // Looked up again for each listener, because the previous call may have changed the list.
        // The pointers are not owned, so a listener must be removed before it is destroyed.
        const auto& live = S().listeners;
        if (std::find(live.begin(), live.end(), l) != live.end()) call(l);
    }
}

// What the player sees of the service: a placement coming up and how it ended.
void TraceShow(const std::string& placementId) {
    if (engine::Trace::Enabled()) engine::Trace::Event("ad show " + placementId);
}

void TraceFinish(ShowResult result) {
    if (engine::Trace::Enabled()) engine::Trace::Event(std::string("ad finish ") + ShowResultName(result));
}

}  // namespace

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    // Reached by a value outside the three enumerators.
    return "";
}

void AdsService::Initialize(const std::string& gameId, bool testMode) {
    S().initialized = true;
    S().gameId = gameId;
    S().testMode = testMode;
}

bool AdsService::IsInitialized() {
    return S().initialized;
}

const std::string& AdsService::GameId() {
    return S().gameId;
}

bool AdsService::TestMode() {
    return S().testMode;
}

void AdsService::AddListener(IAdsListener* listener) {
    auto& l = S().listeners;
    if (listener && std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void AdsService::RemoveListener(IAdsListener* listener) {
    std::erase(S().listeners, listener);
}

bool AdsService::IsReady(const std::string& placementId) {
    return S().initialized && S().ready.count(placementId) > 0;
}

// When the placement is not ready the trace reads "ad interstitial", "ad show", "ad finish
// Failed", in that order.
void AdsService::Show() {
    // The default placement is the interstitial's.
    if (engine::Trace::Enabled()) engine::Trace::Event(std::string("ad interstitial ") + DefaultPlacement);
    Show(DefaultPlacement);
}

void AdsService::Show(const std::string& placementId) {
    // Recorded before the checks, so refused requests are listed too.
    S().requests.push_back(placementId);
    TraceShow(placementId);
    // A second Show while one is on screen fails for the new placement and leaves the first
    // showing.
    if (!IsReady(placementId) || !S().showing.empty()) {
        TraceFinish(ShowResult::Failed);
        Notify([&](IAdsListener* l) { l->OnAdsDidFinish(placementId, ShowResult::Failed); });
        return;
    }
    S().showing = placementId;
    Notify([&](IAdsListener* l) { l->OnAdsDidStart(placementId); });
}

void AdsService::ShowBanner(const std::string& placementId) {
    S().banners.push_back(placementId);
}

// Works before Initialize as well, but IsReady stays false until then. Marking a ready placement
// again notifies again; withdrawing one is silent.
void AdsService::MakeReady(const std::string& placementId, bool ready) {
    if (!ready) {
        S().ready.erase(placementId);
        return;
    }
    S().ready.insert(placementId);
    Notify([&](IAdsListener* l) { l->OnAdsReady(placementId); });
}

bool AdsService::Finish(ShowResult result) {
    if (S().showing.empty()) return false;
    // Copied because showing is cleared before the listeners run, which lets a listener show the
    // next placement from OnAdsDidFinish.
    std::string placement = S().showing;
    S().showing.clear();
    S().ready.erase(placement);
    TraceFinish(result);
    Notify([&](IAdsListener* l) { l->OnAdsDidFinish(placement, result); });
    return true;
}

void AdsService::RaiseError(const std::string& message) {
    Notify([&](IAdsListener* l) { l->OnAdsDidError(message); });
}

const std::string& AdsService::Showing() {
    return S().showing;
}

const std::vector<std::string>& AdsService::ShowRequests() {
    return S().requests;
}

const std::vector<std::string>& AdsService::Banners() {
    return S().banners;
}

void AdsService::Reset() {
    // A placement on screen is dropped without OnAdsDidFinish.
    S() = State();
}
