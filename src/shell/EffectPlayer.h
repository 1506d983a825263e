#pragma once
// The pool of sound-effect sources: child objects "effSource" of the scene object "EffectPlayer" (made on
// first use, kept across scene loads). An effect holds its source for one length of its clip in real time,
// so a looping effect is cut off after one pass and the time scale never holds a source back.
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "shell/BaseAllSceneSingleton.h"

class EffectPlayer : public BaseAllSceneSingleton<EffectPlayer> {
public:
    static constexpr const char* TypeName = "EffectPlayer";

    // A missing clip plays nothing.
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop);
    void PlayEffect(const std::string& clipName, float volume, bool loop);
    // Stops the sources in use; each goes back to the pool when its own wait ends.
    void StopEffect();

    size_t UsedCount() const { return usedSources.size(); }
    size_t IdleCount() const { return unusedSources.size(); }

private:
    engine::AudioSource* TakeSource();
    engine::Routine ReturnWhenDone(engine::Handle<engine::AudioSource> source, float seconds);

    std::vector<engine::Handle<engine::AudioSource>> usedSources;
    std::vector<engine::Handle<engine::AudioSource>> unusedSources;  // a stack: the top is the back
};
