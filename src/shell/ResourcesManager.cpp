#include "shell/ResourcesManager.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace {

using Callback = ResourcesManager::Callback;

// One running engine load of a path.
struct Flight {
    std::string path;
    std::shared_ptr<engine::ResourceRequest> request;
    bool orphaned = false;  // the routine that waited for it is gone
};

std::map<std::string, std::shared_ptr<Flight>>& Flights() {
    static std::map<std::string, std::shared_ptr<Flight>> flights;
    return flights;
}

// Lives in the loading routine's frame: if the frame goes before the load was finished, the flight is left
// to FinishOrphans.
struct FlightWatch {
    std::shared_ptr<Flight> flight;
    bool handed_over = false;
    ~FlightWatch() {
        if (!handed_over) flight->orphaned = true;
    }
};

Callback Combine(Callback first, Callback next) {
    if (!first) return next;
    return [first = std::move(first), next = std::move(next)](std::shared_ptr<engine::Asset> asset) {
        first(asset);
        next(asset);
    };
}

void EnsureHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Engine::AddResetHook([] {
        ResourcesManager::loadedRes.clear();
        ResourcesManager::loadingRes.clear();
        Flights().clear();
    });
}

void Finish(std::shared_ptr<Flight> flight) {
    auto& flights = Flights();
    auto it = flights.find(flight->path);
    if (it == flights.end() || it->second != flight) return;  // dropped by a reset
    flights.erase(it);

    const std::string path = flight->path;
    std::shared_ptr<engine::Asset> asset = flight->request->asset();
    ResourcesManager::loadedRes.try_emplace(path, asset);
    // The entry leaves before the callbacks run, so a callback that asks for the path again is served
    // from the cache (or starts a new load) instead of joining a load that has ended.
    Callback callback;
    if (auto l = ResourcesManager::loadingRes.find(path); l != ResourcesManager::loadingRes.end()) {
        callback = std::move(l->second);
        ResourcesManager::loadingRes.erase(l);
    }
    if (callback) callback(asset);
}

void FinishOrphans() {
    std::vector<std::shared_ptr<Flight>> ready;
    for (auto& [path, flight] : Flights())
        if (flight->orphaned && flight->request->isDone()) ready.push_back(flight);
    for (auto& flight : ready) engine::Engine::Guard("resource load callback", [&] { Finish(flight); });
}

}  // namespace

void ResourcesManager::LoadSync(const std::string& path, const Callback& callback) {
    EnsureHooks();
    std::shared_ptr<engine::Asset> asset;
    if (auto it = loadedRes.find(path); it != loadedRes.end()) {
        asset = it->second;
    } else {
        asset = engine::Resources::Load(path);
        loadedRes[path] = asset;
    }
    if (callback) callback(asset);
}

engine::Routine ResourcesManager::LoadAsync(std::string path, Callback callback) {
    EnsureHooks();
    if (auto it = loadedRes.find(path); it != loadedRes.end()) {
        if (callback) callback(it->second);
        co_return;
    }
    if (auto it = loadingRes.find(path); it != loadingRes.end()) {
        if (callback) it->second = Combine(std::move(it->second), std::move(callback));
        co_return;
    }

    loadingRes[path] = std::move(callback);
    auto flight = std::make_shared<Flight>();
    flight->path = path;
    flight->request = engine::Resources::LoadAsync(path);
    Flights()[path] = flight;
    static bool orphanSystem = false;
    if (!orphanSystem) {
        orphanSystem = true;
        engine::Engine::AddSystem(engine::SystemPhase::Early, [] { FinishOrphans(); });
    }

    FlightWatch watch{flight};
    co_await engine::WaitFor<engine::ResourceRequest>(flight->request);
    watch.handed_over = true;
    Finish(flight);
}

void ResourcesManager::RemoveFromResDic(const std::string& path) {
    loadedRes.erase(path);
}

void ResourcesManager::RemoveAll() {
    loadedRes.clear();
    engine::Resources::UnloadUnusedAssets();
}

void ResourcesManager::ResReference::Release() {
    int before = reference_;
    if (reference_ > 0) --reference_;
    if (before <= 1) RemoveFromResDic(path_);
}
