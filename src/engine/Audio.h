#pragma once
// Sound: audio sources on scene objects, the process-wide listener and the hook for a sound output.
//
// Headless runs are silent but keep time. Audio plays in real time: every frame, in the Early phase (before
// Start and Update, so game code sees this frame's positions), each playing source moves on by the unscaled
// frame time times its pitch, unless the listener is paused. A source started during a frame first moves
// on in the next frame. The system and a reset hook are registered when audio is first used.
//
// Every change a sound output must follow is reported to the backend set with Audio::SetBackend (none by
// default). AudioEventLog is a backend that records them, for tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip;

enum class AudioEventType {
    Play,         // value: start time in the clip
    PlayOneShot,  // value: volume scale
    Stop,         // by Stop(), a disable or a clip change (a clip reaching its end is not reported)
    Pause,
    UnPause,
    Volume,          // value: the source's volume, 0 while muted
    ListenerVolume,  // value: the listener's volume
    ListenerPause,   // value: 1 paused, 0 running
};

const char* AudioEventTypeName(AudioEventType type);  // "Play", "Stop", ...

struct AudioEvent {
    AudioEventType type;
    int source = 0;    // instance id of the source; 0 for listener events
    std::string clip;  // the clip's name, where one is involved
    float value = 0;
    std::shared_ptr<const AudioClip> asset;  // the clip itself, where one is involved
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual void OnAudioEvent(const AudioEvent& event) = 0;
};

class AudioEventLog : public IAudioBackend {
public:
    void OnAudioEvent(const AudioEvent& event) override { events_.push_back(event); }
    const std::vector<AudioEvent>& events() const { return events_; }
    size_t Count(AudioEventType type) const;
    void Clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

class Audio {
public:
    // The backend is not owned; null (the default) drops the events. An engine reset sets it back to null.
    static void SetBackend(IAudioBackend* backend);
    static IAudioBackend* backend();
};

// The ears of the scene: a master volume over every source and a pause of all audio.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    // While paused no source moves on; isPlaying stays as it was.
    static bool pause();
    static void SetPause(bool paused);
};

class AudioSource : public MonoBehaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Assigning another clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback speed, clamped to 0..3
    // A muted source stays silent but keeps time.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // When set, the source plays its clip each time it becomes enabled and active. Off by default.
    bool playOnAwake() const { return play_on_awake_; }
    void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

    // Resumes a paused source, restarts a playing one from the start, else starts at time(). Nothing
    // happens without a clip; a disabled or inactive source logs a warning instead.
    void Play();
    // Stops the clip and every one-shot; time() goes back to 0.
    void Stop();
    // Pause holds the clip and the one-shots where they are; UnPause lets them go on.
    void Pause();
    void UnPause();
    // True while the clip or a one-shot sounds (also while the listener is paused); false when paused.
    bool isPlaying() const;
    // Seconds into the clip. A source without loop stops when this reaches the clip's length; a looping one
    // wraps around.
    float time() const { return time_; }
    void SetTime(float seconds);  // clamped into the clip

    // Plays `clip` once over whatever the source plays, at volume() times `volumeScale`; clip and time()
    // are left alone. Several one-shots may overlap.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float elapsed = 0;
        int startFrame = 0;
    };
    void Advance(float dt);
    void Emit(AudioEventType type, const std::shared_ptr<AudioClip>& clip, float value) const;
    float AudibleVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool play_on_awake_ = false;
    bool playing_ = false;  // the clip (not the one-shots) is playing or paused
    bool paused_ = false;
    float time_ = 0;
    int start_frame_ = 0;
    std::vector<OneShot> one_shots_;
};

}  // namespace engine
