/*
 * Routes music and effect requests to two music sources and an effect player, with switches read
 * from PlayerPrefs deciding what may start. The message handlers pass music to PlayMusic, which
 * silences the other source before it tests the switch, and effects to PlayEffect. Both kinds get
 * their clips through the cache in GetAudioClip. Lobby and in-game music share bgmStack, so
 * switching either off also forgets the clips of the other. Sources and effect player are looked
 * up through handles at each use, and a null result skips the playback step.
 */
#include "shell/SoundManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/BGMPlayer.h"
#include "shell/EffectPlayer.h"
#include "shell/MessageDefine.h"

namespace {

constexpr const char* kLobbyMusicKey = "lobby_music";
constexpr const char* kIngameMusicKey = "ingame_music";
constexpr const char* kEffectKey = "effect";

}  // namespace

std::unique_ptr<SoundManager> SoundManager::_instance;

SoundManager* SoundManager::GetInstance() {
    // The static initialiser adds the reset hook once, however many instances follow. After a
    // reset the next call builds a new instance, which reads the preferences again.
    static const bool hooked = [] {
        engine::Engine::AddResetHook([] { _instance.reset(); });
        return true;
    }();
    (void)hooked;
    if (!_instance) {
        _instance.reset(new SoundManager());
        // _instance is already set here, so a GetInstance call made during Init returns this
        // object instead of building a second one.
        _instance->Init();
    }
    return _instance.get();
}

void SoundManager::Init() {
    // Runs first so that the player exists before its static sources are copied.
    BGMPlayer::GetInstance();
    bgm_lobby = BGMPlayer::lobby_source;
    bgm_ingame = BGMPlayer::ingame_source;
    _effPlayer = EffectPlayer::GetInstance();
    lobby_music = engine::PlayerPrefs::GetInt(kLobbyMusicKey, 1);
    ingame_music = engine::PlayerPrefs::GetInt(kIngameMusicKey, 1);
    effect = engine::PlayerPrefs::GetInt(kEffectKey, 1);
    Listen(MessageDefine::PLAY_LobbyBGM, &SoundManager::OnPlayLobbyBGM);
    Listen(MessageDefine::PLAY_IngameBGM, &SoundManager::OnPlayIngameBGM);
    Listen(MessageDefine::PLAY_EFFECT, &SoundManager::OnPlayEffect);
}

std::shared_ptr<engine::AudioClip> SoundManager::GetAudioClip(const std::string& name) {
    auto it = audioClips.find(name);
    if (it != audioClips.end()) return it->second;
    auto clip = engine::Resources::Load<engine::AudioClip>("music/" + name);
    audioClips.emplace(name, clip);
    return clip;
}

void SoundManager::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, float volumeScale, bool loop) {
    if (effect != 1) return;
    if (EffectPlayer* player = _effPlayer.Get()) player->PlayEffect(clip, volumeScale, loop);
}

void SoundManager::PlayEffect(const std::string& clipName, float volumeScale, bool loop) {
    PlayEffect(GetAudioClip(clipName), volumeScale, loop);
}

void SoundManager::StopEffect() {
    if (EffectPlayer* player = _effPlayer.Get()) player->StopEffect();
}

void SoundManager::OpenLobbyBGM() {
    lobby_music = 1;
    if (engine::AudioSource* source = bgm_lobby.Get()) {
        PlayBGM(source);
        bgmStack.push(source->clip());
    }
    engine::PlayerPrefs::SetInt(kLobbyMusicKey, 1);
}

void SoundManager::CloseLobbyBGM() {
    lobby_music = 0;
    if (engine::AudioSource* source = bgm_lobby.Get()) source->Stop();
    bgmStack = {};
    engine::PlayerPrefs::SetInt(kLobbyMusicKey, 0);
}

void SoundManager::OpenIngameBGM() {
    ingame_music = 1;
    engine::PlayerPrefs::SetInt(kIngameMusicKey, 1);
}

void SoundManager::CloseIngameBGM() {
    ingame_music = 0;
    if (engine::AudioSource* source = bgm_ingame.Get()) source->Stop();
    bgmStack = {};
    engine::PlayerPrefs::SetInt(kIngameMusicKey, 0);
}

void SoundManager::OpenEffect() {
    effect = 1;
    engine::PlayerPrefs::SetInt(kEffectKey, 1);
}

void SoundManager::CloseEffect() {
    effect = 0;
    engine::PlayerPrefs::SetInt(kEffectKey, 0);
}

void SoundManager::PauseBGM() {
    if (auto* s = bgm_lobby.Get()) s->Pause();
    if (auto* s = bgm_ingame.Get()) s->Pause();
}

void SoundManager::ResumeBGM() {
    if (auto* s = bgm_lobby.Get()) s->UnPause();
    if (auto* s = bgm_ingame.Get()) s->UnPause();
}

void SoundManager::PauseAll() {
    engine::AudioListener::SetPause(true);
}

void SoundManager::ResumAll() {
    engine::AudioListener::SetPause(false);
}

void SoundManager::SetVolume(float v) {
    engine::AudioListener::SetVolume(std::clamp(v, 0.0f, 1.0f));
}

void SoundManager::SetBGMVolume(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (auto* s = bgm_lobby.Get()) s->SetVolume(v);
    if (auto* s = bgm_ingame.Get()) s->SetVolume(v);
}

void SoundManager::PlayBGM(engine::AudioSource* source, bool loop) {
    if (!source) return;
    if (!source->isPlaying()) source->Play();
    source->SetLoop(loop);
}

// With clip A below clip B, B is dropped and A is played, which leaves one entry, so a second call
// does nothing. Play is called even when the source is already playing.
void SoundManager::PlayPreBGM(engine::AudioSource* source) {
    if (!source || bgmStack.size() < 2) return;
    bgmStack.pop();
    source->SetClip(bgmStack.top());
    source->Play();
}

void SoundManager::PlayMusic(const MicData& mic, engine::AudioSource* own, engine::AudioSource* other,
                             bool on) {
    // Comes before the tests below, so the other music stops even when this kind is switched off
    // or the message has no path.
    if (other) other->Stop();
    if (!on || mic.path.empty() || !own) return;
    auto clip = GetAudioClip(mic.path);
    own->SetClip(clip);
    if (!own->isPlaying()) own->Play();
    own->SetLoop(mic.loop);
    // Reached only with the switch on, a path and a source; other requests leave the stack as it
    // was.
    bgmStack.push(clip);
}

void SoundManager::OnPlayLobbyBGM(const MicData& mic) {
    PlayMusic(mic, bgm_lobby.Get(), bgm_ingame.Get(), lobby_music != 0);
}

void SoundManager::OnPlayIngameBGM(const MicData& mic) {
    PlayMusic(mic, bgm_ingame.Get(), bgm_lobby.Get(), ingame_music != 0);
}

void SoundManager::OnPlayEffect(const MicData& mic) {
    if (mic.path.empty()) return;
    // The clip is fetched before PlayEffect tests the switch, so it is loaded and cached even
    // while effects are off.
    PlayEffect(GetAudioClip(mic.path), 1.0f, mic.loop);
}
