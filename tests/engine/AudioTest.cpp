/*
 * Checks playback as bookkeeping driven by the frame loop: a source's position moves when the
 * tests step frames, and no sound has to be heard. An AudioEventLog installed as the backend
 * records what sources and the listener report, and the tests compare those events by order and
 * index, so an additional event can break them. Listener volume, listener pause, time scale and
 * the backend are global to the engine, whereas the clip, position and loop settings belong to a
 * source.
 */
#include "engine/Audio.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::AudioClip;
using engine::AudioEventType;
using engine::AudioListener;
using engine::AudioSource;

namespace {

class AudioTest : public EngineTest {
protected:
    // The speaker is created before the backend is installed, so nothing from its setup can shift
    // the event indexes used below. The engine receives the address of log, which must stay alive
    // while it is the backend.
    void SetUp() override {
        EngineTest::SetUp();
        source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
        engine::Audio::SetBackend(&log);
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
        return std::make_shared<AudioClip>(name, length);
    }
    std::vector<AudioEventType> Types() const {
        std::vector<AudioEventType> out;
        for (auto& e : log.events()) out.push_back(e.type);
        return out;
    }

    // The meaning of an event's value depends on its type: a start position for Play, a volume for
    // PlayOneShot and the volume events, and 1 for a listener pause.
    engine::AudioEventLog log;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlaybackAdvancesInRealTimeAndEndsAtTheClipLength) {
    // The expected time is frames * 0.25 * pitch. A looping clip wraps it: 14 frames give 3.5 s,
    // which is 0.5 s into a 1 s clip. A clip that does not loop stops on reaching its length and
    // rewinds, so 4 frames give time 0 rather than 1.
    struct Case {
        const char* what;
        float length;
        bool loop;
        float pitch;
        float timeScale;
        int frames;
        float expectedTime;
        bool expectedPlaying;
    } cases[] = {
        {"before the end", 1.0f, false, 1, 1, 3, 0.75f, true},
        {"at the end", 1.0f, false, 1, 1, 4, 0.0f, false},
        {"past the end", 1.0f, false, 1, 1, 9, 0.0f, false},
        {"time scale 0 does not hold audio", 1.0f, false, 1, 0, 3, 0.75f, true},
        {"looping wraps around", 1.0f, true, 1, 1, 5, 0.25f, true},
        {"looping many times", 1.0f, true, 1, 1, 14, 0.5f, true},
        {"pitch 2 runs twice as fast", 1.0f, false, 2, 1, 1, 0.5f, true},
        {"pitch 2 ends twice as soon", 1.0f, false, 2, 1, 2, 0.0f, false},
        {"pitch 0 stands still", 1.0f, false, 0, 1, 8, 0.0f, true},
        {"empty clip ends at once", 0.0f, false, 1, 1, 1, 0.0f, false},
        {"empty looping clip ends too", 0.0f, true, 1, 1, 1, 0.0f, false},
    };
    for (const auto& c : cases) {
        // The cases share one source, and a looping or pitch 0 case leaves it playing, so it is
        // stopped and rewound first.
        source->Stop();
        source->SetClip(Clip("c", c.length));
        source->SetLoop(c.loop);
        source->SetPitch(c.pitch);
        engine::Time::SetTimeScale(c.timeScale);
        source->Play();
        // Even an empty clip counts as playing right after Play; its end is noticed when a frame
        // runs.
        EXPECT_TRUE(source->isPlaying()) << c.what;
        // A step of 0.25 is exact in binary floating point, so four steps reach a length of 1.0
        // exactly and the end cases do not hang on rounding.
        Frames(c.frames, 0.25f);
        EXPECT_FLOAT_EQ(source->time(), c.expectedTime) << c.what;
        EXPECT_EQ(source->isPlaying(), c.expectedPlaying) << c.what;
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioTest, PauseHoldsThePositionUntilUnPause) {
    source->SetClip(Clip("bgm", 2.0f));
    source->Play();
    Frames(2, 0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A whole second passes while paused, and the position must stay at the 0.5 s reached before.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);

    source->Pause();
    source->Play();  // resumes rather than restarts
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 1.0f);

    source->Play();  // a playing source restarts
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frame(0.25f);
    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->UnPause();  // nothing to resume
    EXPECT_FALSE(source->isPlaying());

    // Resuming through Play is reported as UnPause, and restarting a playing source gives a single
    // Play with no Stop before it. The last UnPause call adds no event because Stop had already
    // cleared the paused state.
    EXPECT_EQ(Types(), (std::vector<AudioEventType>{AudioEventType::Play, AudioEventType::Pause,
                                                    AudioEventType::UnPause, AudioEventType::Pause,
                                                    AudioEventType::UnPause, AudioEventType::Play,
                                                    AudioEventType::Pause, AudioEventType::Stop}));
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceWithoutStoppingIt) {
    auto* other = engine::GameObject::Create("other")->AddComponent<AudioSource>();
    source->SetClip(Clip("a", 1.0f));
    other->SetClip(Clip("b", 1.0f));
    source->Play();
    other->Play();
    Frame(0.25f);

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // Eight frames are 2 s, twice the clip length, so both sources would have ended if the
    // listener pause did not hold them. Unlike a source's own Pause, it leaves isPlaying true.
    Frames(8, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    EXPECT_FLOAT_EQ(other->time(), 0.25f);

    AudioListener::SetPause(false);
    // The 0.25 s played before the pause plus three more frames make exactly 1 s, so both clips
    // end here.
    Frames(3, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(log.Count(AudioEventType::ListenerPause), 2u);
    // Index 2 follows the two Play events; the value 1 marks the start of the pause.
    EXPECT_EQ(log.events()[2].value, 1.0f);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndReportedOnChange) {
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Four calls give three events: the repeated 0.5 changes nothing, 7 is clamped to 1 and -1 is
    // clamped to 0.
    AudioListener::SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    AudioListener::SetVolume(7.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    ASSERT_EQ(log.Count(AudioEventType::ListenerVolume), 3u);
    EXPECT_EQ(log.events()[0].value, 0.5f);
    EXPECT_EQ(log.events()[1].value, 1.0f);
    EXPECT_EQ(log.events()[2].value, 0.0f);
}

TEST_F(AudioTest, SourceVolumeAndMuteReportTheAudibleVolume) {
    source->SetClip(Clip("a", 1.0f));
    source->SetVolume(1.5f);  // already 1 after clamping
    source->SetVolume(0.25f);
    source->SetMute(true);
    source->SetVolume(0.5f);  // muted: nothing audible changes
    source->SetMute(false);
    EXPECT_EQ(source->volume(), 0.5f);
    std::vector<float> values;
    // The loop also proves that assigning a clip to an idle source reports nothing, since an event
    // of another type would fail here.
    for (auto& e : log.events()) {
        EXPECT_EQ(e.type, AudioEventType::Volume);
        EXPECT_EQ(e.source, source->GetInstanceID());
        values.push_back(e.value);
    }
    // Muting reports 0, and unmuting reports the 0.5 that was stored silently while muted.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.0f, 0.5f}));

    source->Play();
    Frame(0.25f);
    source->SetMute(true);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f) << "a muted source keeps time";
}

TEST_F(AudioTest, PlayOneShotOverlapsWithoutTouchingTheClip) {
    source->SetClip(Clip("bgm", 10.0f));
    source->PlayOneShot(Clip("hit", 0.5f), 0.7f);
    source->PlayOneShot(Clip("star", 1.0f));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip()->name(), "bgm");
    // After 0.5 s the first one-shot is over and the 1 s one remains. The source's own time stays
    // 0 because its clip was never started.
    Frames(2, 0.25f);
    EXPECT_TRUE(source->isPlaying()) << "the longer one-shot still sounds";
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frames(2, 0.25f);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(Clip("hit", 0.5f));
    // Stop cuts one-shots too, not just the source's own clip.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(log.Count(AudioEventType::PlayOneShot), 3u);
    EXPECT_EQ(log.events()[0].clip, "hit");
    EXPECT_FLOAT_EQ(log.events()[0].value, 0.7f);
    EXPECT_EQ(log.events()[1].value, 1.0f);
    EXPECT_EQ(log.events().back().type, AudioEventType::Stop);

    engine::LogCapture cap;
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "null AudioClip"));
}

TEST_F(AudioTest, SourceStartedDuringAFrameMovesOnFromTheNextFrame) {
    source->SetClip(Clip("a", 1.0f));
    // Starts the source from inside frame 1, in the Input phase. That frame must not count towards
    // its position, so it reads 0 after frame 1 and 0.25 after frame 2.
    int id = engine::Engine::AddSystem(engine::SystemPhase::Input, [this] {
        if (engine::Time::frameCount() == 1) source->Play();
    });
    Frame(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // The callback captures the fixture, so it must not stay registered after the test.
    engine::Engine::RemoveSystem(id);
}

TEST_F(AudioTest, PlayStartsAtTheTimeSetBeforehand) {
    source->SetClip(Clip("a", 2.0f));
    source->SetTime(1.5f);
    source->Play();
    EXPECT_EQ(log.events().back().value, 1.5f);
    // Starting at 1.5 s, two frames reach the 2 s length and end playback.
    Frames(2, 0.25f);
    EXPECT_FALSE(source->isPlaying());
    // A time past the end is clamped to just below the length, and a negative one to 0.
    source->SetTime(99.0f);
    EXPECT_LT(source->time(), 2.0f);
    source->SetTime(-1.0f);
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioTest, ChangingTheClipStops) {
    auto a = Clip("a", 1.0f);
    source->SetClip(a);
    source->Play();
    Frame(0.25f);
    source->SetClip(a);  // the same clip: no change
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(Clip("b", 1.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(log.events().back().type, AudioEventType::Stop);
    // The Stop event must name the old clip, so it has to be reported for the clip being replaced
    // and not for the new one.
    EXPECT_EQ(log.events().back().clip, "a");
}

TEST_F(AudioTest, ActivationDrivesPlayback) {
    auto* go = source->gameObject();
    source->SetClip(Clip("a", 1.0f));
    source->Play();
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling stops";

    engine::LogCapture cap;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "disabled audio source"));

    go->SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "play-on-awake is off by default";
    go->SetActive(false);
    // Set while the object is inactive, so the next activation is what starts playback.
    source->SetPlayOnAwake(true);
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    auto* fresh = engine::GameObject::Create("fresh");
    // Deactivating before adding the component lets the clip and the flag be set before the source
    // is first enabled.
    fresh->SetActive(false);
    auto* s = fresh->AddComponent<AudioSource>();
    s->SetClip(Clip("b", 1.0f));
    s->SetPlayOnAwake(true);
    fresh->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    source->SetClip(nullptr);
    source->Play();  // no clip: nothing, silently
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingSourceStopsIt) {
    source->SetClip(Clip("a", 1.0f));
    source->Play();
    // The id is read now because the source must not be used once it has been destroyed.
    int id = source->GetInstanceID();
    engine::Object::Destroy(source->gameObject());
    Frame(0.25f);
    EXPECT_EQ(log.events().back().type, AudioEventType::Stop);
    EXPECT_EQ(log.events().back().source, id);
    Frames(4, 0.25f);  // the system no longer sees it
}

TEST_F(AudioTest, EngineResetClearsListenerAndBackend) {
    // Both values differ from the defaults, so the checks below can pass only if Reset restores
    // them.
    AudioListener::SetVolume(0.3f);
    AudioListener::SetPause(true);
    engine::Engine::Reset();
    EXPECT_EQ(engine::Audio::backend(), nullptr);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioTest, ShippedClipTableLoadsEveryMusicClip) {
    std::ifstream in(engine::Application::assetsPath() + "/Resources/audio.json");
    ASSERT_TRUE(in) << "assets/Resources/audio.json";
    auto table = nlohmann::json::parse(in);
    // An empty table would let the loop pass without checking anything.
    ASSERT_FALSE(table.empty());
    for (auto& [path, entry] : table.items()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The same six characters are cut off below to get the clip name.
        EXPECT_EQ(path.rfind("music/", 0), 0u) << path;
        auto clip = engine::Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->name(), path.substr(6));
        EXPECT_GT(clip->length(), 0.0f) << path;
    }
}

}  // namespace
