/*
 * Looks up a clip in an animator's controller by name, to read its length or to attach an event to
 * it. Both go through FindClip, whose null result becomes 0 or false, so callers need no checks of
 * their own.
 */
#include "shell/AnimatorExtension.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace {

std::string Lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for negative values, which plain char
    // can give for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::shared_ptr<engine::AnimationClip> FindClip(const engine::Animator* animator, const std::string& clipName,
                                                bool strict) {
    if (!engine::IsAlive(animator) || clipName.empty() || !animator->runtimeAnimatorController())
        return nullptr;
    std::string wanted = Lower(clipName);
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
        if (!clip) continue;
        // Loosely, "enter" also finds "PanelEnter" and even "Center"; strictly, it finds only
        // "enter".
        if (strict ? clip->name() == clipName : Lower(clip->name()).find(wanted) != std::string::npos)
            return clip;
    }
    return nullptr;
}

}  // namespace

float AnimatorExtension::GetClipLength(const engine::Animator* animator, const std::string& clipName,
                                       bool strict) {
    auto clip = FindClip(animator, clipName, strict);
    return clip ? clip->length() : 0.0f;
}

bool AnimatorExtension::AddClipEvent(const engine::Animator* animator, const std::string& clipName,
                                     const engine::AnimationEvent& clipEvent, bool multiple, bool strict) {
    auto clip = FindClip(animator, clipName, strict);
    if (!clip) return false;
    // Events are compared by function name alone, so an existing one keeps its own time even if
    // the new one differs.
    if (!multiple) {
        const auto& events = clip->events();
        bool exists = std::any_of(events.begin(), events.end(), [&](const engine::AnimationEvent& e) {
            return e.functionName == clipEvent.functionName;
        });
        if (exists) {
            engine::Debug::Log("UI: =>Animator: => AddClipEvent => 已经存在这个事件，不会重复添加！");
            return true;
        }
    }
    clip->AddEvent(clipEvent);
    return true;
}

// An empty optional means no controller, while an empty list means a controller without clips.
std::optional<std::vector<std::shared_ptr<engine::AnimationClip>>> AnimatorExtension::GetAnimationClips(
    const engine::Animator* animator) {
    if (!engine::IsAlive(animator) || !animator->runtimeAnimatorController()) return std::nullopt;
    return animator->runtimeAnimatorController()->animationClips();
}
