#pragma once
#include <cstdint>

namespace engine {

// Bumped by every change that can move, show, hide, add or remove something in the
// scene (poses, activation, components, destroys, screen size, UI hit-test settings).
// Caches derived from the scene (the UI hit-test list) compare it to know they are stale.
struct SceneVersion {
    static inline uint64_t value = 1;
    static void Bump() { ++value; }
};

}  // namespace engine
