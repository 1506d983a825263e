#pragma once
// The sound output of a desktop run: follows the engine's audio events (Audio.h) and plays, through SDL
// audio, the sound Synth makes for each clip from its recipe (SoundRecipe.h), at the clip's length. A
// source's clip loops when the source loops; one-shots overlap. Main thread for events; SDL mixes on its own
// thread.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/desktop/Synth.h"

namespace engine {

class DesktopAudio : public IAudioBackend {
public:
    DesktopAudio();
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Opens the default output device; false (logged as information) when there is none. Works without
    // opening too: the voices are then kept and advanced by Mix only.
    bool Open();
    void Close();
    bool isOpen() const { return device_ != 0; }

    void OnAudioEvent(const AudioEvent& event) override;

    // Mixes the next `count` samples (mono) into `out` and moves every voice on. SDL calls it.
    void Mix(float* out, int count);
    // Voices sounding now (for tests and the trace).
    size_t VoiceCount() const;

private:
    struct Voice {
        int source = 0;
        std::string clip;
        std::shared_ptr<const SynthSound> sound;
        size_t position = 0;
        size_t length = 0;  // samples of the clip
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        float scale = 1;  // one-shots: their volume scale
    };
    struct Made {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const SynthSound> sound;
    };
    std::shared_ptr<const SynthSound> Sound(const std::shared_ptr<const AudioClip>& clip);
    Voice MakeVoice(int source, const std::shared_ptr<const AudioClip>& clip, float startSeconds);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<int, float> source_volume_;
    float listener_volume_ = 1;
    bool listener_paused_ = false;
    std::map<const AudioClip*, Made> sounds_;
    unsigned device_ = 0;
};

}  // namespace engine
