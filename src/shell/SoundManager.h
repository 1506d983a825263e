#pragma once
// Music and sound effects with the player's three switches (lobby music, in-game music, effects), kept as
// the preferences "lobby_music", "ingame_music" and "effect" (1 on, 0 off; on when absent).
//
// Made on first use; it then makes BGMPlayer and EffectPlayer and listens, for good, to
//   "PLAY_LobbyBGM"  (MicData)  stops the in-game music, plays the clip as lobby music when that is on;
//   "PLAY_IngameBGM" (MicData)  the same with the roles of the two swapped;
//   "PLAY_EFFECT"    (MicData)  plays the clip once as an effect when effects are on.
// Clips are the resources "music/<name>", loaded once and cached by name (a missing one too). Every music
// request pushes its clip on bgmStack, which the switch-offs empty. Engine::Reset drops the instance.
#include <map>
#include <memory>
#include <stack>
#include <string>

#include "engine/Audio.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "shell/MicData.h"
#include "shell/Subscriptions.h"

class EffectPlayer;

class SoundManager : public Subscriptions {
public:
    static SoundManager* GetInstance();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The clip "music/" + name, or null.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& name);

    // Play on a pooled effect source, only while effects are on.
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, float volumeScale = 1.0f,
                    bool loop = false);
    void PlayEffect(const std::string& clipName, float volumeScale = 1.0f, bool loop = false);
    void StopEffect();

    bool isLobbyBGMOpen() const { return lobby_music != 0; }
    bool isIngameBGMOpen() const { return ingame_music != 0; }
    bool isEffectOpen() const { return effect != 0; }

    // On: starts the lobby source with the clip it last had and pushes that clip. Off: stops it and empties
    // the stack.
    void OpenLobbyBGM();
    void CloseLobbyBGM();
    // On: nothing starts until the next in-game music request. Off: stops it and empties the stack.
    void OpenIngameBGM();
    void CloseIngameBGM();
    // Effects already playing go on either way.
    void OpenEffect();
    void CloseEffect();

    void PauseBGM();
    void ResumeBGM();
    // All audio, through the listener.
    void PauseAll();
    void ResumAll();
    // The listener's master volume, clamped to 0..1.
    void SetVolume(float v);
    // Both music sources, clamped to 0..1.
    void SetBGMVolume(float v);
    // Starts the source unless it plays, and sets its loop flag.
    void PlayBGM(engine::AudioSource* source, bool loop = true);
    // With two or more clips stacked: drops the top one and plays the one below on the source.
    void PlayPreBGM(engine::AudioSource* source);

    engine::AudioSource* LobbySource() const { return bgm_lobby.Get(); }
    engine::AudioSource* IngameSource() const { return bgm_ingame.Get(); }
    size_t BgmStackSize() const { return bgmStack.size(); }

private:
    SoundManager() = default;
    void Init();
    void OnPlayLobbyBGM(const MicData& mic);
    void OnPlayIngameBGM(const MicData& mic);
    void OnPlayEffect(const MicData& mic);
    void PlayMusic(const MicData& mic, engine::AudioSource* own, engine::AudioSource* other, bool on);

    std::map<std::string, std::shared_ptr<engine::AudioClip>> audioClips;
    std::stack<std::shared_ptr<engine::AudioClip>> bgmStack;
    engine::Handle<engine::AudioSource> bgm_lobby;
    engine::Handle<engine::AudioSource> bgm_ingame;
    engine::Handle<EffectPlayer> _effPlayer;
    int lobby_music = 1;
    int effect = 1;
    int ingame_music = 1;
    static std::unique_ptr<SoundManager> _instance;
};
