/*
 * Plays sound effects on pooled audio sources. PlayEffect takes an idle source or makes one, lists
 * it as used and starts ReturnWhenDone, which puts it back after the clip's length. The pool has
 * no upper limit: it grows whenever no idle source is left.
 */
#include "shell/EffectPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "shell/SoundManager.h"

engine::AudioSource* EffectPlayer::TakeSource() {
    // Handles whose source has been destroyed are thrown away until a live one turns up.
    while (!unusedSources.empty()) {
        engine::AudioSource* idle = unusedSources.back().Get();
        unusedSources.pop_back();
        if (idle) return idle;
    }
    engine::GameObject* go = engine::GameObject::Create("effSource", transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(false);
    source->SetPlayOnAwake(false);
    return source;
}

void EffectPlayer::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    if (!clip) return;
    engine::AudioSource* source = TakeSource();
    // Pooled sources were deactivated on return and must be active again before Play.
    source->gameObject()->SetActive(true);
    usedSources.emplace_back(source);
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetVolume(volume);
    source->Play();
    StartCoroutine(ReturnWhenDone(source, clip->length()));
}

void EffectPlayer::PlayEffect(const std::string& clipName, float volume, bool loop) {
    PlayEffect(SoundManager::GetInstance()->GetAudioClip(clipName), volume, loop);
}

void EffectPlayer::StopEffect() {
    for (auto& used : usedSources)
        if (engine::AudioSource* source = used.Get()) source->Stop();
}

engine::Routine EffectPlayer::ReturnWhenDone(engine::Handle<engine::AudioSource> source, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    // Also clears out entries whose source was destroyed during the wait.
    std::erase_if(usedSources, [&](const auto& h) { return h == source || !h.Get(); });
    if (engine::AudioSource* s = source.Get()) {
        s->gameObject()->SetActive(false);
        unusedSources.push_back(source);
    }
}
