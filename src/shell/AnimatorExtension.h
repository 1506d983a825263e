#pragma once
// Clip lengths and clip events of an animator's controller, found by clip name: strict matching
// wants the exact name, loose matching a name that contains it, ignoring letter case. The first
// matching clip in the controller's order is used.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"

class AnimatorExtension {
public:
    // 0 when the animator or its controller is missing, the name is empty or no clip matches.
    static float GetClipLength(const engine::Animator* animator, const std::string& clipName, bool strict);
    // False on the same missing inputs or when no clip matches. Unless `multiple`, an event for a
    // function the clip already calls is not added again (logged; still true).
    static bool AddClipEvent(const engine::Animator* animator, const std::string& clipName,
                             const engine::AnimationEvent& clipEvent, bool multiple, bool strict);
    // None when the animator or its controller is missing.
    static std::optional<std::vector<std::shared_ptr<engine::AnimationClip>>> GetAnimationClips(
        const engine::Animator* animator);
};
