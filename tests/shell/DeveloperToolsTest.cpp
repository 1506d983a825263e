/*
 * Checks that the developer components stay idle until the `developer_tools` setting is "true",
 * and what they do once it is. The setting has to be written before a component is added, as the
 * frame rate target changes during AddComponent. The last test needs no setting: it checks how a
 * canvas scaler is matched to the shape of the screen.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "shell/FPSDisplayer.h"
#include "shell/MessageDefine.h"
#include "shell/ResolutionAdjuster.h"
#include "shell/WidgetTestSupport.h"
#include "shell/test.h"

using engine::PlayerPrefs;
using engine::Settings;

namespace {

class DeveloperToolsTest : public WidgetTest {};

TEST_F(DeveloperToolsTest, DeveloperToolsAreOffByDefault) {
    engine::LogCapture cap;
    auto* fps = engine::GameObject::Create("fps")->AddComponent<FPSDisplayer>();
    auto* tool = engine::GameObject::Create("test")->AddComponent<test>();
    (void)tool;
    Frames(30);
    EXPECT_FALSE(fps->enabled());
    EXPECT_EQ(fps->m_FrameUpdate, 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), -1);
    EXPECT_FALSE(cap.Contains("9,999.98$"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "test is a developer tool"));
}

TEST_F(DeveloperToolsTest, FpsDisplayerMeasuresFiveTimesASecond) {
    Settings::Set("developer_tools", "true");
    auto* fps = engine::GameObject::Create("fps")->AddComponent<FPSDisplayer>();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    Frame(1.0f / 60);  // the first frame starts the first measurement
    int readings = 0;
    float last = fps->m_LastUpdateShowTime;
    for (int i = 0; i < 120; ++i) {
        Frame(1.0f / 60);
        if (fps->m_LastUpdateShowTime != last) {
            ++readings;
            last = fps->m_LastUpdateShowTime;
            // At 60 frames a second a fifth of a second holds 12 frames, so a count that is off by
            // one shifts the reading by 5.
            EXPECT_NEAR(fps->m_FPS, 60.0f, 5.5f);
        }
    }
    // Two seconds at five readings each make ten; rounding may push the last one past the end.
    EXPECT_GE(readings, 9);
    EXPECT_LE(readings, 10);
    EXPECT_NEAR(fps->m_FPS, 60.0f, 1.0f);
    FPSDisplayer::Label label = fps->OnGUI();
    EXPECT_EQ(label.text.rfind("FPS: ", 0), 0u);
    // Skips the five characters of "FPS: " to read the number.
    EXPECT_NEAR(std::stof(label.text.substr(5)), 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(label.box.x, 1080 * 0.7f);
    EXPECT_EQ(label.fontSize, 50);
}

TEST_F(DeveloperToolsTest, TestComponentLogsThePricesWhenOn) {
    Settings::Set("developer_tools", "true");
    engine::LogCapture cap;
    engine::GameObject::Create("test")->AddComponent<test>();
    Frame();
    EXPECT_TRUE(cap.Contains("9.999,98$"));
    EXPECT_TRUE(cap.Contains("9,999.98$"));
}

TEST_F(DeveloperToolsTest, ResolutionAdjusterMatchesWidthOnTallScreensAndHeightOnWideOnes) {
    struct Case {
        int w, h;
        float match;
    };
    // The width divided by the height is 0.5625 and about 0.46 in the first two cases, which match
    // the width, and 0.75 and 1.78 in the others, which match the height.
    for (const Case& c :
         {Case{1080, 1920, 0}, Case{1080, 2340, 0}, Case{1536, 2048, 1}, Case{1920, 1080, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        auto* go = engine::UI::CreateObject("canvas")->gameObject();
        go->SetActive(false);
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        // A value that is neither expected result, so an adjuster that did nothing would fail both
        // ways.
        scaler->SetMatchWidthOrHeight(0.5f);
        go->AddComponent<ResolutionAdjuster>();
        go->SetActive(true);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match);
        engine::Object::Destroy(go);
        Frame();
    }
}

}  // namespace
