/*
 * Turns the engine's audio events into a list of playing voices and mixes them into SDL's output
 * buffer. OnAudioEvent builds a voice with its sound, then changes the list under mutex_. SDL's
 * audio thread enters through Callback into Mix, which takes the same mutex, adds up the voices
 * and drops those that have ended. The cache of made sounds is used outside the lock, so events
 * must all come from one thread.
 */
#include "engine/desktop/DesktopAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Returns null when no object in the scene has this id any more; OnAudioEvent then uses volume 1
// and no looping.
AudioSource* FindSource(int instanceId) {
    for (GameObject* root : Engine::Roots())
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>(true))
            if (s->GetInstanceID() == instanceId) return s;
    return nullptr;
}

// ALSA prints its own complaints to stderr when there is no sound card (a virtual display, a server);
// SDL reports the failure anyway, so the library's printer is replaced by a silent one. The library is
// SDL's, already loaded; nothing is loaded here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaMessages() {
    // SDL has no current driver before its audio subsystem is up, which is why Open calls this
    // after SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string(driver) != "alsa") return;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(QuietAlsa);
    dlclose(alsa);
}

// SDL counts bytes and Mix counts samples: 2048 bytes are 512 mono floats.
void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<DesktopAudio*>(self)->Mix(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

DesktopAudio::DesktopAudio() = default;

DesktopAudio::~DesktopAudio() {
    Close();
}

bool DesktopAudio::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Desktop audio: no sound output (") + SDL_GetError() + ")");
        return false;
    }
    SilenceAlsaMessages();
    SDL_AudioSpec want{}, have{};
    want.freq = Synth::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = Callback;
    want.userdata = this;
    // The last 0 allows no change of format, so SDL converts for the device if needed and Mix can
    // rely on mono floats at Synth::kRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        // No sound device is a normal desktop (a virtual display, a remote session): play on silently.
        Debug::Log(std::string("Desktop audio: no sound output (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void DesktopAudio::Close() {
    if (!device_) return;
    // Waits for a running callback to end, so Mix is no longer called from SDL's thread when the
    // destructor goes on to release the voices and the mutex.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const SynthSound> DesktopAudio::Sound(const std::shared_ptr<const AudioClip>& clip) {
    // One sound per clip: two clips of one name may come from rows of their own.
    std::erase_if(sounds_, [](const auto& entry) { return entry.second.clip.expired(); });
    // The key is a bare address, which a new clip can receive after an old one is freed. The weak
    // pointer shows whether the entry still belongs to this clip; if not, the sound is made again.
    Made& made = sounds_[clip.get()];
    if (!made.sound || made.clip.lock() != clip)
        made = {clip, Synth::Make(clip->name(), clip->length(), clip->sound())};
    return made.sound;
}

DesktopAudio::Voice DesktopAudio::MakeVoice(int source, const std::shared_ptr<const AudioClip>& clip,
                                            float startSeconds) {
    Voice v;
    v.source = source;
    if (!clip) return v;
    v.clip = clip->name();
    v.sound = Sound(clip);
    v.length = static_cast<size_t>(std::max(0.0f, clip->length()) * Synth::kRate);
    // The start is held between 0 and the clip's length, so a 2 second clip asked to start at 5
    // seconds begins at its end, and Mix removes it at once unless it loops.
    v.position = std::min(v.length, static_cast<size_t>(std::max(0.0f, startSeconds) * Synth::kRate));
    return v;
}

void DesktopAudio::OnAudioEvent(const AudioEvent& e) {
    // Everything that reads the scene or builds a sound happens before the lock.
    AudioSource* src = e.source ? FindSource(e.source) : nullptr;
    float volume = src ? (src->mute() ? 0.0f : src->volume()) : 1.0f;
    Voice fresh;
    if (e.type == AudioEventType::Play || e.type == AudioEventType::PlayOneShot) {
        // The event's value depends on its type: the start time in seconds for Play, the volume
        // scale for PlayOneShot.
        fresh = MakeVoice(e.source, e.asset, e.type == AudioEventType::Play ? e.value : 0.0f);
        fresh.loop = e.type == AudioEventType::Play && src && src->loop();
        fresh.oneShot = e.type == AudioEventType::PlayOneShot;
        fresh.scale = fresh.oneShot ? e.value : 1.0f;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto ofSource = [&](const Voice& v) { return v.source == e.source; };
    switch (e.type) {
        case AudioEventType::Play:
            // A new Play replaces the source's earlier clip but leaves its one-shots sounding,
            // while Stop below ends both.
            std::erase_if(voices_, [&](const Voice& v) { return ofSource(v) && !v.oneShot; });
            source_volume_[e.source] = volume;
            voices_.push_back(std::move(fresh));
            break;
        case AudioEventType::PlayOneShot:
            source_volume_[e.source] = volume;
            voices_.push_back(std::move(fresh));
            break;
        case AudioEventType::Stop:
            std::erase_if(voices_, ofSource);
            break;
        case AudioEventType::Pause:
        case AudioEventType::UnPause:
            for (Voice& v : voices_)
                if (ofSource(v)) v.paused = e.type == AudioEventType::Pause;
            break;
        case AudioEventType::Volume:
            source_volume_[e.source] = e.value;
            break;
        case AudioEventType::ListenerVolume:
            listener_volume_ = e.value;
            break;
        case AudioEventType::ListenerPause:
            listener_paused_ = e.value != 0.0f;
            break;
    }
}

void DesktopAudio::Mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    // The buffer is already silent and no position has moved, so the voices resume where they
    // were.
    if (listener_paused_) return;
    for (Voice& v : voices_) {
        if (v.paused || !v.sound) continue;
        auto it = source_volume_.find(v.source);
        // The three volumes multiply: a source at 0.5 with a one-shot scale of 0.5 and a listener
        // at 1 gives 0.25.
        float gain = (it != source_volume_.end() ? it->second : 1.0f) * v.scale * listener_volume_;
        const std::vector<float>& s = v.sound->samples;
        for (int i = 0; i < count; ++i) {
            if (v.position >= v.length) {
                if (!v.loop || v.length == 0) break;
                v.position = 0;
            }
            // A repeating sound fills the clip's length from a shorter buffer: with 100 samples,
            // position 250 reads sample 50. Otherwise positions past the buffer add silence until
            // the length is reached.
            size_t at = v.sound->repeats && !s.empty() ? v.position % s.size() : v.position;
            if (at < s.size()) out[i] += gain * s[at];
            ++v.position;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.length; });
    // Overlapping voices can add up past full scale, so 0.8 + 0.5 = 1.3 is cut to 1.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t DesktopAudio::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

}  // namespace engine
