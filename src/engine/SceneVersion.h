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

// Bumped by every change of what the hierarchy holds and switches on: activation, enabling, components
// added or destroyed, parents, and the canvas groups' own settings (not poses). The effective canvas-group
// state of an object is kept until it moves.
struct HierarchyVersion {
    static inline uint64_t value = 1;
    static void Bump() { ++value; }
};

}  // namespace engine
