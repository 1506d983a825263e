/*
 * Keeps the play state of sound sources and reports changes to an optional backend; no sound is
 * produced here. One process-wide registry holds raw pointers to the sources, together with the
 * backend and the listener's volume and pause state. Sources add themselves on construction and
 * drop out on destruction, and a step hooked into the engine's Early phase advances them by real
 * time. Public calls change the state first and emit the event afterwards, so a backend that looks
 * back at the source sees the new state.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {

class AudioSystem {
public:
    static AudioSystem& Get() {
        // Never destroyed: sources still in the scene at exit unregister themselves after static teardown.
        static AudioSystem* s = new AudioSystem;
        return *s;
    }
    // The flag is set before the calls and Reset leaves it alone, so the step and the hook are
    // added once per process.
    void EnsureRegistered() {
        if (registered_) return;
        registered_ = true;
        Engine::AddSystem(SystemPhase::Early, [] { Get().Step(); });
        Engine::AddResetHook([] { Get().Reset(); });
    }
    void Step() {
        if (listener_paused_) return;
        const float dt = Time::unscaledDeltaTime();
        if (dt <= 0) return;
        // By index: a backend reacting to an event may add sources.
        for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(dt);
    }
    // Drops the source pointers without touching the sources: one that outlives a reset is no
    // longer advanced, since only its constructor registers it.
    void Reset() {
        sources_.clear();
        backend_ = nullptr;
        listener_volume_ = 1;
        listener_paused_ = false;
    }
    void Emit(const AudioEvent& e) const {
        if (backend_) backend_->OnAudioEvent(e);
    }

    std::vector<AudioSource*> sources_;
    IAudioBackend* backend_ = nullptr;
    float listener_volume_ = 1;
    bool listener_paused_ = false;
    bool registered_ = false;
};

namespace {

// Going through here instead of AudioSystem::Get() lets the first use of audio, whichever call it
// is, hook up the frame step.
AudioSystem& Sys() {
    auto& s = AudioSystem::Get();
    s.EnsureRegistered();
    return s;
}

float ClipLength(const std::shared_ptr<AudioClip>& clip) {
    return clip ? clip->length() : 0.0f;
}

std::string ClipName(const std::shared_ptr<AudioClip>& clip) {
    return clip ? clip->name() : std::string();
}

}  // namespace

const char* AudioEventTypeName(AudioEventType type) {
    switch (type) {
        case AudioEventType::Play:
            return "Play";
        case AudioEventType::PlayOneShot:
            return "PlayOneShot";
        case AudioEventType::Stop:
            return "Stop";
        case AudioEventType::Pause:
            return "Pause";
        case AudioEventType::UnPause:
            return "UnPause";
        case AudioEventType::Volume:
            return "Volume";
        case AudioEventType::ListenerVolume:
            return "ListenerVolume";
        case AudioEventType::ListenerPause:
            return "ListenerPause";
    }
    return "?";
}

size_t AudioEventLog::Count(AudioEventType type) const {
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                             [type](const AudioEvent& e) { return e.type == type; }));
}

// ---------------------------------------------------------------- Audio, AudioListener

void Audio::SetBackend(IAudioBackend* backend) {
    Sys().backend_ = backend;
}
IAudioBackend* Audio::backend() {
    return Sys().backend_;
}

float AudioListener::volume() {
    return Sys().listener_volume_;
}

void AudioListener::SetVolume(float volume) {
    auto& s = Sys();
    // NaN is replaced before the clamp because std::clamp would let it through, and since NaN
    // differs from itself the check below would then report a change on every call.
    volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    if (volume == s.listener_volume_) return;
    s.listener_volume_ = volume;
    s.Emit({AudioEventType::ListenerVolume, 0, "", volume, nullptr});
}

bool AudioListener::pause() {
    return Sys().listener_paused_;
}

void AudioListener::SetPause(bool paused) {
    auto& s = Sys();
    if (paused == s.listener_paused_) return;
    s.listener_paused_ = paused;
    s.Emit({AudioEventType::ListenerPause, 0, "", paused ? 1.0f : 0.0f, nullptr});
}

// ---------------------------------------------------------------- AudioSource

AudioSource::AudioSource() {
    Sys().sources_.push_back(this);
}

AudioSource::~AudioSource() {
    // Get() is enough here, as the constructor has already registered the system.
    std::erase(AudioSystem::Get().sources_, this);
}

void AudioSource::Emit(AudioEventType type, const std::shared_ptr<AudioClip>& clip, float value) const {
    Sys().Emit({type, GetInstanceID(), ClipName(clip), value, clip});
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Stopping before the swap makes the Stop event name the old clip and leaves time_ at 0 for
    // the new one.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    // What can be heard is compared, not the raw setting: on a muted source both values are 0, so
    // volume_ changes without an event and a later unmute reports the new level.
    float before = AudibleVolume();
    volume_ = volume;
    if (AudibleVolume() != before) Emit(AudioEventType::Volume, clip_, AudibleVolume());
}

void AudioSource::SetPitch(float pitch) {
    // NaN falls back to normal speed. At pitch 0 a source still counts as playing, but its time
    // stands still.
    pitch_ = std::clamp(std::isnan(pitch) ? 1.0f : pitch, 0.0f, 3.0f);
}

void AudioSource::SetMute(bool mute) {
    float before = AudibleVolume();
    mute_ = mute;
    if (AudibleVolume() != before) Emit(AudioEventType::Volume, clip_, AudibleVolume());
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // A paused source may hold its clip, one-shots or both. If the clip was held, resuming is all
    // there is to do; if only one-shots were, playing_ is false and the clip still has to be
    // started below.
    if (paused_) {
        UnPause();
        if (playing_) return;
    }
    if (playing_) time_ = 0;
    playing_ = true;
    start_frame_ = Time::frameCount();
    Emit(AudioEventType::Play, clip_, time_);
}

void AudioSource::Stop() {
    // Read before the flags are cleared. Stopping a silent source sends no event but still rewinds
    // time_.
    const bool sounding = playing_ || !one_shots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0;
    one_shots_.clear();
    if (sounding) Emit(AudioEventType::Stop, clip_, 0);
}

void AudioSource::Pause() {
    if (paused_ || (!playing_ && one_shots_.empty())) return;
    paused_ = true;
    Emit(AudioEventType::Pause, clip_, time_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Emit(AudioEventType::UnPause, clip_, time_);
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !one_shots_.empty());
}

void AudioSource::SetTime(float seconds) {
    const float length = ClipLength(clip_);
    if (std::isnan(seconds) || seconds < 0 || length <= 0) seconds = 0;
    // Just short of the end, so a set time never means "over".
    if (seconds >= length && length > 0) seconds = std::nextafter(length, 0.0f);
    time_ = seconds;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    volumeScale = std::isnan(volumeScale) || volumeScale < 0 ? 0.0f : volumeScale;
    // The volume scale goes to the backend alone; the entry keeps just what is needed to tell when
    // the sound is over.
    one_shots_.push_back({clip, 0.0f, Time::frameCount()});
    Emit(AudioEventType::PlayOneShot, clip, volumeScale);
}

void AudioSource::OnEnable() {
    if (play_on_awake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(float dt) {
    if (paused_) return;
    const int frame = Time::frameCount();
    const float step = dt * pitch_;
    if (playing_ && start_frame_ != frame) {
        time_ += step;
        const float length = ClipLength(clip_);
        if (time_ >= length) {
            if (loop_ && length > 0) {
                // fmod keeps the overshoot: a 2-second loop that reaches 2.5 goes on at 0.5. A
                // zero length takes the other branch, because fmod by 0 gives NaN.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    // One-shots share the source's pitch but run on their own clocks and ignore loop_; with dt
    // 0.02 and pitch 1.5 each moves on by 0.03 seconds.
    std::erase_if(one_shots_, [&](OneShot& s) {
        if (s.startFrame == frame) return false;
        s.elapsed += step;
        return s.elapsed >= ClipLength(s.clip);
    });
}

}  // namespace engine
