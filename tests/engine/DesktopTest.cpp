/*
 * Checks window geometry, generated sounds and voice mixing by calling them directly, with no
 * display or sound device. A JSON recipe becomes a SoundRecipe, Synth::Make turns it into samples,
 * and AudioSource calls reach DesktopAudio through the global backend, where Mix adds up the
 * voices. Some tests change process-wide state (environment, assets path, backend) and put it back
 * at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SoundRecipe.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Synth.h"
#include "support/EngineFixture.h"

using namespace engine;

class DesktopTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the portrait size set next is the one in force when a
        // test body starts.
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
    }
};

TEST_F(DesktopTest, TheWindowLetterboxesTheScreenAspectAndMapsItsPixelsToScreenPoints) {
    struct Case {
        int ww, wh;
        DesktopWindow::Viewport expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // the same shape
        {1000, 960, {230, 0, 540, 960}},  // wider: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // taller: bars above and below
    };
    // At 1000x960 the height limits the scale to 960 / 1920 = 0.5, so the picture is 540 wide and
    // each bar is (1000 - 540) / 2 = 230. At 540x1200 the width limits it to the same 0.5, leaving
    // (1200 - 960) / 2 = 120 above and below.
    for (const Case& c : cases) {
        DesktopWindow::Viewport v = DesktopWindow::FitAspect(c.ww, c.wh, 1080, 1920);
        EXPECT_EQ(v.x, c.expected.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
    DesktopWindow::Viewport v = DesktopWindow::FitAspect(1000, 960, 1080, 1920);
    Vector2 p;
    // The picture's top-left pixel is the screen's top-left corner; screen y grows upwards.
    ASSERT_TRUE(DesktopWindow::WindowToScreen(v, 230, 0, p));
    // A window pixel maps by its centre: at scale 0.5, x is (0 + 0.5) * 2 = 1 and y is 1920 - (0 +
    // 0.5) * 2 = 1919.
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.y, 1919.0f, 0.01f);
    ASSERT_TRUE(DesktopWindow::WindowToScreen(v, 230 + 270, 480, p));
    // Here 270 pixels into the picture gives 270.5 * 2 = 541, and 1920 - 480.5 * 2 = 959.
    EXPECT_NEAR(p.x, 541.0f, 0.01f);
    EXPECT_NEAR(p.y, 959.0f, 0.01f);
    // On a bar: outside the picture, clamped to its edge.
    EXPECT_FALSE(DesktopWindow::WindowToScreen(v, 10, 480, p));
    // The point is filled in even when the call returns false, and the clamp lands on the edge
    // itself, not on a pixel centre.
    EXPECT_EQ(p.x, 0.0f);
}

TEST_F(DesktopTest, WithoutADisplayTheWindowDoesNotOpen) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The values are copied because the pointers from getenv may not outlive unsetenv. Afterwards
    // the pointers serve only to tell a variable that was unset from one that was set.
    std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    DesktopWindow window;
    EXPECT_FALSE(DesktopWindow::DisplayAvailable());
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.isOpen());
    // The checks above are EXPECTs, which do not leave the test, so the environment is restored
    // even when one fails.
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST_F(DesktopTest, EveryRecipeMakesAnAudibleSoundOfItsClipsLengthAndMusicRepeatsAPattern) {
    const char* const kRecipes[] = {
        R"({"kind": "pluck", "note": 3})",
        R"({"kind": "pluck", "hz": 1250, "seconds": 0.12, "decay": 40})",
        R"({"kind": "notes", "notes": [3, 7, 10, 15]})",
        R"({"kind": "sweep", "from": 160, "to": 380})",
        R"({"kind": "whoosh"})",
        R"({"kind": "thud"})",
        "",  // the default: a tone picked by the name
    };
    for (const char* json : kRecipes) {
        SCOPED_TRACE(json);
        SoundRecipe recipe;
        if (*json) {
            JsonValue v;
            ASSERT_TRUE(TryParseJson(json, v));
            std::string error;
            ASSERT_TRUE(SoundRecipe::Parse(v, recipe, error)) << error;
        }
        auto s = Synth::Make("anything", 0.8f, recipe);
        ASSERT_FALSE(s->repeats);
        // The buffer covers the whole clip even when the recipe asks for less, as the pluck of
        // 0.12 seconds does.
        EXPECT_EQ(s->samples.size(), static_cast<size_t>(0.8f * Synth::kRate));
        float peak = 0;
        for (float v : s->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    SoundRecipe music;
    music.kind = SoundRecipe::Kind::Music;
    music.key = -5;
    // The kind decides that the sound repeats, not the length: the 2-second clip does so too. For
    // the 96-second clip the buffer holds a shorter pattern instead of the full length.
    for (float length : {96.0f, 2.0f}) {
        auto s = Synth::Make("anything", length, music);
        EXPECT_TRUE(s->repeats);
        EXPECT_LT(s->samples.size(), static_cast<size_t>(96 * Synth::kRate));
    }
    EXPECT_TRUE(Synth::Make("anything", 96.0f)->repeats) << "a long clip without a recipe is music";
    // Name and length are equal on both sides, so only the recipe can make the samples differ.
    EXPECT_NE(Synth::Make("a", 96.0f, music)->samples, Synth::Make("a", 96.0f)->samples);
}

TEST_F(DesktopTest, TheClipTableGivesEachClipItsRecipeAndABadRecipeSaysWhy) {
    const std::string oldAssets = Application::assetsPath();
    Application::SetAssetsPath(ARCHERY_ASSETS_DIR);
    struct Case {
        const char* path;
        SoundRecipe::Kind kind;
    } cases[] = {
        {"music/lobby_bgm", SoundRecipe::Kind::Music}, {"music/tap", SoundRecipe::Kind::Pluck},
        {"music/pull", SoundRecipe::Kind::Sweep},      {"music/fly", SoundRecipe::Kind::Whoosh},
        {"music/boom", SoundRecipe::Kind::Thud},       {"music/fail", SoundRecipe::Kind::Notes},
        {"music/7", SoundRecipe::Kind::Pluck},         {"music/arrow_hit", SoundRecipe::Kind::Thud},
    };
    for (const Case& c : cases) {
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_EQ(clip->sound().kind, c.kind) << c.path;
    }
    Application::SetAssetsPath(oldAssets);
    // Each text is valid JSON, so the refusal comes from the recipe rules: an unknown kind, no
    // kind, a pluck without a pitch, an empty note list, and a note that is not a number.
    for (const char* bad : {R"({"kind": "kazoo"})", R"({"note": 3})", R"({"kind": "pluck"})",
                            R"({"kind": "notes", "notes": []})", R"({"kind": "pluck", "note": "A"})"}) {
        JsonValue v;
        ASSERT_TRUE(TryParseJson(bad, v));
        SoundRecipe recipe;
        std::string error;
        EXPECT_FALSE(SoundRecipe::Parse(v, recipe, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(DesktopTest, AudioVoicesFollowTheSourcesPlayLoopStopAndOneShots) {
    DesktopAudio audio;  // never opened: mixed by hand
    Audio::SetBackend(&audio);
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->SetClip(std::make_shared<AudioClip>("bgm_test", 1.0f));
    music->SetLoop(true);
    auto* effects = GameObject::Create("effects")->AddComponent<AudioSource>();
    music->Play();
    effects->PlayOneShot(std::make_shared<AudioClip>("test_ping", 0.1f));
    EXPECT_EQ(audio.VoiceCount(), 2u);

    // Each lasts its clip's length: the one-shot ends, the looping clip goes on.
    std::vector<float> out(Synth::kRate);
    // The buffer holds one second: ten times the 0.1-second one-shot, and one full pass of the
    // looping clip.
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(audio.VoiceCount(), 1u);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f);

    music->Pause();
    // The buffer still holds the earlier mix, so zeros show that Mix overwrites its output even
    // when the remaining voice is paused.
    audio.Mix(out.data(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], 0.0f);
    music->UnPause();
    music->Stop();
    // Stop drops the voice at once, without waiting for another Mix.
    EXPECT_EQ(audio.VoiceCount(), 0u);
    // The mixer is a local object, so the global pointer is cleared before it goes away.
    Audio::SetBackend(nullptr);
}
