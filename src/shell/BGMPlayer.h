#pragma once
// The scene object "BGMPlayer" with the two music sources: lobby music and in-game music. Made on first use
// and kept across scene loads.
#include <string>

#include "engine/Audio.h"
#include "engine/Handle.h"
#include "shell/BaseAllSceneSingleton.h"

class BGMPlayer : public BaseAllSceneSingleton<BGMPlayer> {
public:
    static constexpr const char* TypeName = "BGMPlayer";

    static inline engine::Handle<engine::AudioSource> lobby_source;
    static inline engine::Handle<engine::AudioSource> ingame_source;

    const std::string& BgmName() const { return bgmName; }
    void SetBgmName(const std::string& name) { bgmName = name; }

    void Awake() override;

private:
    std::string bgmName;
};
