#pragma once
// The one cache in front of the engine's resource loading. A path is loaded once, synchronously or
// asynchronously; asynchronous requests for a path whose load is running share that load and all get its
// result, in the frame it completes.
//
// A synchronous load made while an asynchronous load of the same path runs is cached at once; when the
// asynchronous load completes its waiting callbacks get the asset that load produced, and the cache keeps the
// synchronous result.
//
// The routine that started a load may be stopped before the load completes (its component was disabled or
// destroyed); the load is then finished in the Early phase of a following frame, so the waiting callbacks
// still run once and the path does not stay "loading" for ever.
//
// Main thread only. Engine::Reset empties both maps (tests).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Routine.h"

class ResourcesManager {
public:
    using Callback = std::function<void(std::shared_ptr<engine::Asset>)>;

    // Path to loaded asset; a path without a resource is stored with a null asset.
    static inline std::map<std::string, std::shared_ptr<engine::Asset>> loadedRes;
    // Asynchronous loads in progress: path to the combined callback of every request waiting for it (may be
    // empty).
    static inline std::map<std::string, Callback> loadingRes;

    // The cached asset, else a synchronous load that is then cached; passed to the callback before returning.
    static void LoadSync(const std::string& path, const Callback& callback);
    // A routine for the caller to start on one of its components. Its first step serves a cached path at
    // once, joins a running load of the path, or starts the load and waits for it.
    static engine::Routine LoadAsync(std::string path, Callback callback = nullptr);
    // The same; the callback gets the asset as a T, or null when it is of another type.
    template <class T>
    static engine::Routine LoadAsync(std::string path, std::function<void(std::shared_ptr<T>)> callback) {
        Callback untyped;
        if (callback)
            untyped = [callback = std::move(callback)](std::shared_ptr<engine::Asset> asset) {
                callback(std::dynamic_pointer_cast<T>(asset));
            };
        return LoadAsync(std::move(path), std::move(untyped));
    }
    static void RemoveFromResDic(const std::string& path);
    // Empties the cache and unloads every engine asset nobody holds any more. Running loads go on and
    // store their result when they complete.
    static void RemoveAll();

    // A counted hold on a cached path: releasing the last hold drops the path from the cache.
    class ResReference {
    public:
        explicit ResReference(std::string path) : path_(std::move(path)) {}

        std::shared_ptr<engine::Asset> res;
        const std::string& path() const { return path_; }
        int reference() const { return reference_; }

        void Retain() { ++reference_; }
        void Release();

    private:
        std::string path_;
        int reference_ = 0;
    };
};
