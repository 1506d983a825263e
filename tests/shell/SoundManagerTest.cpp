/*
 * Sends play requests through the message center or calls the sound manager directly, then reads
 * the outcome from the engine's audio sources, the stored preferences and the effect pool's
 * counters. Requests are handled synchronously, but the manager has to exist first, because
 * creating it is what registers its listeners. Engine::Reset drops the manager and leaves the
 * preferences alone, so the tests use it to get a fresh instance that reads the stored switches.
 * The button tests build a control on a canvas, inject touches and count the effect sources
 * playing after the press and after the release.
 */
#include "shell/SoundManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "shell/BGMPlayer.h"
#include "shell/ButtonSound.h"
#include "shell/EffectPlayer.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::Resources;

namespace {

// Clip name and length in seconds. The two music clips are long enough not to run out during a
// test, while 0.5 and 1.0 are whole multiples of the 0.25 s step used by the effect tests, so the
// frame in which an effect ends can be counted.
const std::vector<std::pair<std::string, float>> kClips = {
    {"m1", 30.0f}, {"m2", 40.0f}, {"half", 0.5f}, {"one", 1.0f}};

class SoundManagerTest : public EngineTest {
protected:
    // The data path points at a fresh temporary directory before the preferences are reset, so
    // switches stored by one test do not reach another. If the directory cannot be made, the fatal
    // assertion leaves SetUp and gtest skips the test body.
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("sound_prefs");
        ASSERT_FALSE(dir_.empty());
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::PlayerPrefs::ResetForTests();
        // Registered under "music/" although requests carry the bare name: the manager adds the
        // prefix, as the load counts for "music/one" show.
        for (const auto& [name, length] : kClips)
            Resources::Register("music/" + name, std::make_shared<AudioClip>(name, length));
    }
    // Mirrors SetUp in reverse where it matters: the engine and the preferences let go of the data
    // path before its directory is removed.
    void TearDown() override {
        for (const auto& entry : kClips) Resources::Unregister("music/" + entry.first);
        EngineTest::TearDown();
        engine::PlayerPrefs::ResetForTests();
        engine::Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }

    // Creates the manager on the first call after a reset, so even a call whose result is dropped
    // matters: it puts the listeners in place.
    static SoundManager* Sounds() { return SoundManager::GetInstance(); }
    // Goes through the immediate center, so the manager has already acted when this returns and
    // callers can check sources without running a frame.
    static void Send(const char* id, const std::string& clip, bool loop) {
        UnsafeMsgCenter::Instance().RunListener(id, MicData(clip, loop));
    }
    // The pooled effect sources, made so far.
    static std::vector<AudioSource*> EffectSources() {
        std::vector<AudioSource*> out;
        // The true argument includes inactive objects. Idle pooled sources sit on deactivated
        // objects, so without it a source would vanish from the count once it returned to the
        // pool.
        for (AudioSource* s : EffectPlayer::GetInstance()->GetComponentsInChildren<AudioSource>(true))
            if (s->name() == "effSource") out.push_back(s);
        return out;
    }
    // Counts sources that are audible now, unlike UsedCount, which also includes a stopped source
    // whose wait has not ended.
    static int PlayingEffects() {
        int n = 0;
        for (AudioSource* s : EffectSources()) n += s->isPlaying() ? 1 : 0;
        return n;
    }

    fs::path dir_;
};

TEST_F(SoundManagerTest, SwitchesComeFromPreferencesAndAreOnWhenAbsent) {
    // The expected state is "value != 0", which also covers the absent marker: -1 is never
    // written, yet -1 != 0 gives the default of on. The "mixed" row thus expects lobby on, ingame
    // off and effect on.
    struct Case {
        const char* what;
        int lobby, ingame, effect;  // -1: absent
    } cases[] = {
        {"all absent", -1, -1, -1},
        {"all off", 0, 0, 0},
        {"mixed", 1, 0, -1},
        {"any non-zero is on", 2, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset and the preference writes must come before the first Sounds() call of the
        // round, because the new instance takes its switches from what is stored at that point.
        engine::Engine::Reset();
        engine::PlayerPrefs::DeleteAll();
        if (c.lobby >= 0) engine::PlayerPrefs::SetInt("lobby_music", c.lobby);
        if (c.ingame >= 0) engine::PlayerPrefs::SetInt("ingame_music", c.ingame);
        if (c.effect >= 0) engine::PlayerPrefs::SetInt("effect", c.effect);
        EXPECT_EQ(Sounds()->isLobbyBGMOpen(), c.lobby != 0);
        EXPECT_EQ(Sounds()->isIngameBGMOpen(), c.ingame != 0);
        EXPECT_EQ(Sounds()->isEffectOpen(), c.effect != 0);
    }
}

TEST_F(SoundManagerTest, OpenAndCloseStoreTheSwitches) {
    struct Op {
        // A pointer to member lets one loop run the six calls. Each close comes before its open,
        // so the stored 1 is a real change from 0 and not a leftover default.
        void (SoundManager::*call)();
        const char* key;
        int stored;
    } ops[] = {
        {&SoundManager::CloseLobbyBGM, "lobby_music", 0},   {&SoundManager::OpenLobbyBGM, "lobby_music", 1},
        {&SoundManager::CloseIngameBGM, "ingame_music", 0}, {&SoundManager::OpenIngameBGM, "ingame_music", 1},
        {&SoundManager::CloseEffect, "effect", 0},          {&SoundManager::OpenEffect, "effect", 1},
    };
    for (const auto& op : ops) {
        (Sounds()->*op.call)();
        // The fallback of -1 differs from both expected values, so a key that was never written
        // fails the check instead of passing as 0 or 1.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(op.key, -1), op.stored) << op.key;
    }
    // The loop ended with the effect switch stored as 1. Closing it on one instance and asking
    // another shows that the 0 travelled through the preferences and not through memory.
    engine::Engine::Reset();
    Sounds()->CloseEffect();
    engine::Engine::Reset();
    EXPECT_FALSE(Sounds()->isEffectOpen()) << "a new instance reads the stored switch";
}

TEST_F(SoundManagerTest, MusicRequestsPlayOnTheirOwnSourceAndStopTheOther) {
    SoundManager* s = Sounds();
    AudioSource* lobby = s->LobbySource();
    AudioSource* ingame = s->IngameSource();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(ingame, nullptr);
    EXPECT_NE(lobby, ingame);
    EXPECT_NE(engine::GameObject::Find("BGMPlayer"), nullptr);

    Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
    Frame();
    EXPECT_TRUE(lobby->isPlaying());
    EXPECT_EQ(lobby->clip()->name(), "m1");
    EXPECT_TRUE(lobby->loop());

    Send(MessageDefine::PLAY_IngameBGM, "m2", false);
    Frame();
    EXPECT_FALSE(lobby->isPlaying());
    EXPECT_TRUE(ingame->isPlaying());
    EXPECT_EQ(ingame->clip()->name(), "m2");
    EXPECT_FALSE(ingame->loop());
    // Both music sources push onto one shared stack: m1 from the lobby and m2 from the game make
    // two.
    EXPECT_EQ(s->BgmStackSize(), 2u);

    // The same clip again keeps playing where it is.
    Frames(30);
    // Thirty frames move the position away from the start, so a restart would show up as a jump
    // back to 0. The repeated request still updates the loop flag and still pushes an entry,
    // taking the stack from 2 to 3.
    const float at = ingame->time();
    Send(MessageDefine::PLAY_IngameBGM, "m2", true);
    EXPECT_FLOAT_EQ(ingame->time(), at);
    EXPECT_TRUE(ingame->loop());
    EXPECT_EQ(s->BgmStackSize(), 3u);
}

TEST_F(SoundManagerTest, MusicRequestWithItsSwitchOffOrNoClipOnlyStopsTheOtherSource) {
    struct Case {
        const char* what;
        bool ingameOn;
        std::string clip;
    } cases[] = {{"switch off", false, "m2"}, {"empty name", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Reset();
        SoundManager* s = Sounds();
        // Has to precede the lobby request, because closing a music switch empties the shared
        // stack and would stop the comparison below from seeing m1's entry.
        if (!c.ingameOn) s->CloseIngameBGM();
        Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
        const size_t stacked = s->BgmStackSize();
        // Refused in both cases, so nothing is pushed, yet the lobby source is stopped all the
        // same: the switch and the clip name decide what starts, not what stops.
        Send(MessageDefine::PLAY_IngameBGM, c.clip, true);
        Frame();
        EXPECT_FALSE(s->LobbySource()->isPlaying());
        EXPECT_FALSE(s->IngameSource()->isPlaying());
        EXPECT_EQ(s->BgmStackSize(), stacked);
        // The closed switch is stored and outlives Engine::Reset. Without reopening it, the "empty
        // name" case would run with the switch off and prove nothing about empty names.
        s->OpenIngameBGM();
    }
}

TEST_F(SoundManagerTest, LobbySwitchOffStopsAndEmptiesTheStackAndOnRestartsTheLastClip) {
    SoundManager* s = Sounds();
    Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
    Send(MessageDefine::PLAY_LobbyBGM, "m2", true);
    // Two requests had stacked m1 and m2. Closing empties the stack but leaves m2 on the source,
    // and that remembered clip is what reopening plays.
    s->CloseLobbyBGM();
    EXPECT_FALSE(s->LobbySource()->isPlaying());
    EXPECT_EQ(s->BgmStackSize(), 0u);

    Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
    EXPECT_EQ(s->LobbySource()->clip()->name(), "m2") << "ignored while off";
    EXPECT_FALSE(s->LobbySource()->isPlaying());

    // Restarting pushes m2 again, so the stack goes from 0 to 1. The m1 requested while the switch
    // was off left no trace.
    s->OpenLobbyBGM();
    EXPECT_TRUE(s->LobbySource()->isPlaying());
    EXPECT_EQ(s->LobbySource()->clip()->name(), "m2");
    EXPECT_TRUE(s->LobbySource()->loop());
    EXPECT_EQ(s->BgmStackSize(), 1u);

    s->CloseIngameBGM();
    EXPECT_EQ(s->BgmStackSize(), 0u) << "either switch-off empties the shared stack";
}

TEST_F(SoundManagerTest, PlayPreBgmGoesBackOneClipOnlyWhenTwoAreStacked) {
    SoundManager* s = Sounds();
    AudioSource* lobby = s->LobbySource();
    Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
    // With a single entry there is nothing to go back to, so the call leaves both the clip and the
    // stack as they are.
    s->PlayPreBGM(lobby);
    EXPECT_EQ(lobby->clip()->name(), "m1");
    EXPECT_EQ(s->BgmStackSize(), 1u);

    Send(MessageDefine::PLAY_LobbyBGM, "m2", true);
    // The stack holds m1 and m2. Going back drops m2 and plays m1 without pushing it again, which
    // leaves 1 entry and not 2.
    s->PlayPreBGM(lobby);
    EXPECT_EQ(lobby->clip()->name(), "m1");
    EXPECT_TRUE(lobby->isPlaying());
    EXPECT_EQ(s->BgmStackSize(), 1u);
}

TEST_F(SoundManagerTest, PauseResumeAndVolumes) {
    SoundManager* s = Sounds();
    Send(MessageDefine::PLAY_LobbyBGM, "m1", true);
    Frame();
    s->PauseBGM();
    EXPECT_FALSE(s->LobbySource()->isPlaying());
    s->ResumeBGM();
    EXPECT_TRUE(s->LobbySource()->isPlaying());

    // Volumes are clamped to 0..1: 1.7 becomes 1.0 here and -2.0 becomes 0.0 below. The two music
    // volume checks read different sources to show that the setting reaches both.
    s->SetBGMVolume(1.7f);
    EXPECT_EQ(s->LobbySource()->volume(), 1.0f);
    s->SetBGMVolume(0.25f);
    EXPECT_EQ(s->IngameSource()->volume(), 0.25f);
    // From here on the calls act on the global audio listener rather than on the music sources, so
    // the listener is what gets checked.
    s->SetVolume(-2.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    s->PauseAll();
    EXPECT_TRUE(engine::AudioListener::pause());
    s->ResumAll();
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(SoundManagerTest, EffectsInOneFrameUseTwoSourcesThatReturnToThePoolAndAreReused) {
    Sounds();
    Send(MessageDefine::PLAY_EFFECT, "half", false);
    // The first source is still busy in the same frame, so a second one has to be made.
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    ASSERT_EQ(EffectSources().size(), 2u);
    EXPECT_EQ(EffectPlayer::GetInstance()->UsedCount(), 2u);
    // After 2 x 0.25 = 0.5 s "half" has ended and "one" plays on. Three more steps reach 1.25 s,
    // past the end of "one", and both sources are back in the pool, deactivated.
    Frames(2, 0.25f);
    EXPECT_EQ(PlayingEffects(), 1) << "the short one ended";
    Frames(3, 0.25f);
    EXPECT_EQ(EffectPlayer::GetInstance()->UsedCount(), 0u);
    EXPECT_EQ(EffectPlayer::GetInstance()->IdleCount(), 2u);
    for (AudioSource* src : EffectSources()) EXPECT_FALSE(src->gameObject()->activeSelf());

    Send(MessageDefine::PLAY_EFFECT, "one", false);
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    EXPECT_EQ(EffectSources().size(), 2u) << "no new source while pooled ones are idle";
    EXPECT_EQ(PlayingEffects(), 2);
    // Both pooled sources are taken by now, so this third request makes the pool grow to three.
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    EXPECT_EQ(EffectSources().size(), 3u);
}

TEST_F(SoundManagerTest, LoopingEffectIsCutAfterOneLengthEvenAtTimeScaleZero) {
    Sounds();
    // The wait that ends an effect has to run on unscaled time; on scaled time it would not
    // advance here and the looping source would play on forever.
    engine::Time::SetTimeScale(0.0f);
    Send(MessageDefine::PLAY_EFFECT, "one", true);
    // At 0.75 s the 1 s clip is still within its first pass. At 1.25 s it has been stopped and
    // pooled although it was asked to loop.
    Frames(3, 0.25f);
    EXPECT_EQ(PlayingEffects(), 1);
    Frames(2, 0.25f);
    EXPECT_EQ(PlayingEffects(), 0);
    EXPECT_EQ(EffectPlayer::GetInstance()->IdleCount(), 1u);
}

TEST_F(SoundManagerTest, EffectsOffPlaysNothingButDoesNotStopWhatPlays) {
    SoundManager* s = Sounds();
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    s->CloseEffect();
    // The message and the direct call are both refused before a source is taken, so the count
    // stays at the one source that was already playing.
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    s->PlayEffect("one");
    Frame();
    EXPECT_EQ(EffectSources().size(), 1u);
    EXPECT_EQ(PlayingEffects(), 1);
}

TEST_F(SoundManagerTest, StopEffectSilencesSourcesThatStillReturnWhenTheirWaitEnds) {
    SoundManager* s = Sounds();
    s->PlayEffect("one");
    s->StopEffect();
    EXPECT_EQ(PlayingEffects(), 0);
    // Stopping silences the source but does not pool it. Its slot stays used until the clip-length
    // wait runs out, which the 1.25 s below covers.
    EXPECT_EQ(EffectPlayer::GetInstance()->UsedCount(), 1u);
    Frames(5, 0.25f);
    EXPECT_EQ(EffectPlayer::GetInstance()->UsedCount(), 0u);
    EXPECT_EQ(EffectPlayer::GetInstance()->IdleCount(), 1u);
}

TEST_F(SoundManagerTest, MissingOrEmptyClipPlaysNothingAndIsLookedUpOnce) {
    SoundManager* s = Sounds();
    Send(MessageDefine::PLAY_EFFECT, "no_such_clip", false);
    Send(MessageDefine::PLAY_EFFECT, "no_such_clip", false);
    Send(MessageDefine::PLAY_EFFECT, "", false);
    EXPECT_EQ(s->GetAudioClip("no_such_clip"), nullptr);
    // Two messages and one direct lookup ask for this name but load it once: a failed lookup is
    // remembered too, so a missing clip is not searched for on each request.
    EXPECT_EQ(Resources::LoadCount("music/no_such_clip"), 1);
    EXPECT_TRUE(EffectSources().empty());
    EXPECT_EQ(s->GetAudioClip("one"), s->GetAudioClip("one"));
    EXPECT_EQ(Resources::LoadCount("music/one"), 1);
}

TEST_F(SoundManagerTest, ShippedClipsAreFoundByName) {
    // SetUp registers none of these names, so finding them depends on the clips that come with the
    // program.
    for (const char* name : {"lobby_bgm", "BG1", "BG6", "tap", "0", "11", "win", "fail", "box_out"})
        EXPECT_NE(Sounds()->GetAudioClip(name), nullptr) << name;
}

TEST_F(SoundManagerTest, PlayersSurviveSceneLoadsAndResetStartsAFreshManager) {
    SoundManager* first = Sounds();
    engine::Engine::LoadScene();
    EXPECT_NE(first->LobbySource(), nullptr);
    EXPECT_NE(engine::GameObject::Find("EffectPlayer"), nullptr);

    engine::Engine::Reset();
    // Reset removes the manager's listener along with the manager. The count of exactly 1 after
    // re-creation guards against a double registration, which would play an effect twice per
    // message.
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::PLAY_EFFECT), 0u);
    Sounds();
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::PLAY_EFFECT), 1u);
    Send(MessageDefine::PLAY_EFFECT, "one", false);
    EXPECT_EQ(PlayingEffects(), 1);
}

// ------------------------------------------------------------------ ButtonSound

class ButtonSoundTest : public SoundManagerTest {
protected:
    // A 200 x 100 control at (300, 300) on a screen canvas, with a ButtonSound.
    template <class T>
    T* Make(SoundTime time, std::shared_ptr<AudioClip> sound = nullptr) {
        auto* canvas = engine::UI::CreateObject("canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        auto* rt = engine::UI::CreateObject("control", canvas);
        rt->SetSizeDelta({200, 100});
        rt->SetPosition({300, 300, 0});
        rt->gameObject()->AddComponent<engine::Image>();
        T* control = rt->gameObject()->template AddComponent<T>();
        auto* bs = rt->gameObject()->AddComponent<ButtonSound>();
        bs->SetSoundTime(time);
        bs->SetSound(std::move(sound));
        buttonSound = bs;
        // Runs one frame before handing the control out, so the new components have been through
        // an update before the first touch.
        Frame();
        return control;
    }
    // Presses, then releases a frame later; the playing effects after the press and after the release.
    std::pair<int, int> Tap() {
        // The touch point is the position Make gives the control. A frame follows each injected
        // phase so that the input is processed before the sources are counted.
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, {300, 300});
        Frame();
        int afterDown = PlayingEffects();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {300, 300});
        Frame();
        return {afterDown, PlayingEffects()};
    }
    // Refers to the control made last. Engine::Reset invalidates it, so it may be read only after
    // the next Make.
    ButtonSound* buttonSound = nullptr;
};

TEST_F(ButtonSoundTest, ButtonPlaysOnPressOrOnClickByItsSoundTime) {
    Make<engine::Button>(SoundTime::Up);
    EXPECT_EQ(buttonSound->Clip()->name(), "tap") << "no template sound";
    // Nothing plays on the press and one effect plays after the release. With SoundTime::Down
    // below, the 1 s clip starts on the press and is still playing a frame later, which gives 1
    // and 1.
    EXPECT_EQ(Tap(), std::make_pair(0, 1));

    engine::Engine::Reset();
    Make<engine::Button>(SoundTime::Down, Sounds()->GetAudioClip("one"));
    EXPECT_EQ(buttonSound->Clip()->name(), "one");
    EXPECT_EQ(Tap(), std::make_pair(1, 1));
}

TEST_F(ButtonSoundTest, SilentWhenEffectsAreOffOrTheControlIsNotInteractable) {
    struct Case {
        const char* what;
        bool toggle;
        SoundTime time;
        bool effects;
        bool interactable;
        int expected;
    } cases[] = {
        {"button, effects off", false, SoundTime::Down, false, true, 0},
        {"button, not interactable", false, SoundTime::Down, true, false, 0},
        {"toggle, down", true, SoundTime::Down, true, true, 1},
        {"toggle, up stays silent", true, SoundTime::Up, true, true, 0},
        {"toggle, not interactable", true, SoundTime::Down, true, false, 0},
        {"toggle, effects off", true, SoundTime::Down, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Reset();
        // The cast gives both branches a common type, since Toggle and Button pointers do not
        // convert to each other.
        engine::Selectable* control = c.toggle
                                          ? static_cast<engine::Selectable*>(Make<engine::Toggle>(c.time))
                                          : Make<engine::Button>(c.time);
        control->SetInteractable(c.interactable);
        // Switched off after the control exists, so the switch has to be consulted when the sound
        // is due and not when the component is set up.
        if (!c.effects) Sounds()->CloseEffect();
        auto [down, up] = Tap();
        // The larger count catches a sound at either moment, so a 0 means silence on both press
        // and release.
        EXPECT_EQ(std::max(down, up), c.expected);
        // The switch is stored and would otherwise carry over, leaving later cases silent for the
        // wrong reason.
        Sounds()->OpenEffect();
    }
}

}  // namespace
