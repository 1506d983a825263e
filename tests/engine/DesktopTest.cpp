#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/desktop/DesktopAudio.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Synth.h"
#include "support/EngineFixture.h"

using namespace engine;

class DesktopTest : public EngineTest {
protected:
    void SetUp() override {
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
    EXPECT_NEAR(p.x, 1.0f, 0.01f);
    EXPECT_NEAR(p.y, 1919.0f, 0.01f);
    ASSERT_TRUE(DesktopWindow::WindowToScreen(v, 230 + 270, 480, p));
    EXPECT_NEAR(p.x, 541.0f, 0.01f);
    EXPECT_NEAR(p.y, 959.0f, 0.01f);
    // On a bar: outside the picture, clamped to its edge.
    EXPECT_FALSE(DesktopWindow::WindowToScreen(v, 10, 480, p));
    EXPECT_EQ(p.x, 0.0f);
}

TEST_F(DesktopTest, WithoutADisplayTheWindowDoesNotOpen) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    DesktopWindow window;
    EXPECT_FALSE(DesktopWindow::DisplayAvailable());
    EXPECT_FALSE(window.Open());
    EXPECT_FALSE(window.isOpen());
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST_F(DesktopTest, SynthesizedSoundsAreAudibleAndMusicRepeatsAPattern) {
    for (const char* name : {"tap", "pull", "fly", "boom", "success", "fail", "3", "anything"}) {
        auto s = Synth::Make(name, 0.8f);
        ASSERT_FALSE(s->repeats) << name;
        EXPECT_EQ(s->samples.size(), static_cast<size_t>(0.8f * Synth::kRate)) << name;
        float peak = 0;
        for (float v : s->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    auto music = Synth::Make("lobby_bgm", 96.0f);
    EXPECT_TRUE(music->repeats);
    EXPECT_LT(music->samples.size(), static_cast<size_t>(96 * Synth::kRate));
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

    // Unknown to the clip table, both last 0.5 s: the one-shot ends, the looping clip goes on.
    std::vector<float> out(Synth::kRate);
    audio.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(audio.VoiceCount(), 1u);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f);

    music->Pause();
    audio.Mix(out.data(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(out[i], 0.0f);
    music->UnPause();
    music->Stop();
    EXPECT_EQ(audio.VoiceCount(), 0u);
    Audio::SetBackend(nullptr);
}
