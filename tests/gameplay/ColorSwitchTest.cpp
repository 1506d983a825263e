/*
 * Drives the colour indicator frame by frame and watches its light step from red to yellow to blue
 * and round again. The current and last colour are static, so they outlive an indicator and the
 * next one carries on from them. The fixture installs the shot rules with their colour time and a
 * sound listener before a test builds its indicator. Pausing and resuming go through the message
 * centre, as does the sound of each step.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/ColorSwitch.h"
#include "gameplay/PracticeShotRules.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// An eighth of a second is exact in binary, so the frame counts below do not drift. Counting 1.6 s
// takes 12.8 frames, hence 13, and the change comes in the next: 14 frames a step.
constexpr float kDt = 0.125f;

// The images are wired after the component is added but before any frame runs, which matters
// because the first frame already makes a step.
ColorSwitch* MakeIndicator() {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("lights");
    auto* lights = go->AddComponent<ColorSwitch>();
    auto light = [go](const char* name) {
        return GameObject::CreateWith<engine::RectTransform>(name, go->transform())
            ->AddComponent<engine::Image>();
    };
    lights->Red = light("red");
    lights->Yellow = light("yellow");
    lights->Blue = light("blue");
    return lights;
}

}  // namespace

class ColorSwitchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto rules = std::make_shared<PracticeShotRules>();
        // Set before any indicator exists; the step times in the tests below hold for this value.
        rules->colorTime = 1;
        ShotRules::Use(rules);
        UnsafeMsgCenter::Instance().Register(MessageDefine::PLAY_EFFECT,
                                             funmsg(this, "sound", [this](const MsgData& d) {
                                                 if (auto* mic = std::any_cast<MicData>(&d)) {
                                                     sounds.push_back(mic->path);
                                                     // Checked inside the listener, so it covers every
                                                     // step sound in each test of this fixture.
                                                     EXPECT_FALSE(mic->loop);
                                                 }
                                             }));
    }
    std::vector<std::string> sounds;
};

TEST_F(ColorSwitchTest, LightStepsInTheFirstFrameAndThenEveryStepTime) {
    ColorSwitch* lights = MakeIndicator();
    std::vector<int> changedAt;
    int seen = ColorSwitch::curColor;
    for (int frame = 1; frame <= 30; ++frame) {
        Frame(kDt);
        if (ColorSwitch::curColor != seen) {
            changedAt.push_back(frame);
            seen = ColorSwitch::curColor;
        }
    }
    // 1.6 s of counting at 1/8 s a frame, plus the frame that makes the change.
    EXPECT_EQ(changedAt, (std::vector<int>{1, 15, 29}));
    // Three steps from colour 1 go 2, 3 and back to 1, so the cycle wraps after 3.
    EXPECT_EQ(ColorSwitch::curColor, 1);
    EXPECT_EQ(ColorSwitch::lastColor, 3);
    EXPECT_EQ(sounds, (std::vector<std::string>{"switch", "switch", "switch"}));
    EXPECT_NE(lights, nullptr);
}

TEST_F(ColorSwitchTest, OldLightGrowsAndFadesWhileTheNewOneFadesIn) {
    ColorSwitch* lights = MakeIndicator();
    Frame(kDt);
    EXPECT_EQ(ColorSwitch::curColor, 2);
    EXPECT_FLOAT_EQ(lights->Red->color().a, 1.0f);
    EXPECT_FLOAT_EQ(lights->Yellow->color().a, 0.0f);
    // The first frame only switches the colour and both lights still look as before. Six more
    // frames, 0.75 s, are enough to finish the cross-fade.
    Frames(6, kDt);
    EXPECT_FLOAT_EQ(lights->Red->color().a, 0.0f);
    EXPECT_NEAR(lights->Red->transform()->localScale().x, 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(lights->Yellow->color().a, 1.0f);
    EXPECT_FLOAT_EQ(lights->Yellow->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(lights->Blue->color().a, 0.0f);
}

TEST_F(ColorSwitchTest, PausedIndicatorKeepsItsLightUntilResumed) {
    MakeIndicator();
    Frame(kDt);
    int lit = ColorSwitch::curColor;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableTargetMove, false);
    // At 14 frames a step, 100 frames would bring several changes if the pause did not hold.
    Frames(100, kDt);
    EXPECT_EQ(ColorSwitch::curColor, lit);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableTargetMove, true);
    // One whole step time, so the change must come however little had been counted before the
    // pause.
    Frames(14, kDt);
    EXPECT_NE(ColorSwitch::curColor, lit);
}

TEST_F(ColorSwitchTest, NextIndicatorStartsFromTheColourTheLastOneLeft) {
    ColorSwitch* first = MakeIndicator();
    Frame(kDt);
    ASSERT_EQ(ColorSwitch::curColor, 2);
    engine::Object::Destroy(first->gameObject());
    // Destroy takes effect with the frame, so the first indicator is gone before the next one is
    // built.
    Frame(kDt);

    ColorSwitch* next = MakeIndicator();
    // Paused before its first frame, the new indicator cannot step at once, which lets the test
    // see the colour it starts with: yellow, the 2 left behind.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableTargetMove, false);
    Frame(kDt);
    EXPECT_FLOAT_EQ(next->Red->color().a, 0.0f);
    EXPECT_FLOAT_EQ(next->Yellow->color().a, 1.0f);
    EXPECT_FLOAT_EQ(next->Blue->color().a, 0.0f);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableTargetMove, true);
    Frame(kDt);
    EXPECT_EQ(ColorSwitch::curColor, 3);
}
