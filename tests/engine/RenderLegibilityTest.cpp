// What keeps the software renderer's frames readable: texts turned light or dark where they would vanish
// into what is under them, symbols in an ink that stands out from their panel, and texts standing in the
// scene.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

// Scales the bytes to 0..1 and ignores alpha, so pixels are judged by the same luminance function
// the renderer's contrast rules use.
float Luma(Color32 c) {
    return render::RelativeLuminance(Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
}

// The lightest and darkest pixels of a box of the output (origin bottom-left, ends excluded).
void Extremes(const PixelBuffer& img, int x0, int y0, int x1, int y1, float& darkest, float& lightest) {
    // Starts from the reversed extremes so that the first pixel replaces both. An empty box would
    // leave darkest at 1 and lightest at 0.
    darkest = 1.0f, lightest = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float l = Luma(img.GetPixel(x, y));
            darkest = std::min(darkest, l), lightest = std::max(lightest, l);
        }
}

}  // namespace

TEST(RenderContrastTest, TextTooCloseToItsBackgroundTurnsLightOrDarkAndReadableTextKeepsItsColour) {
    const Color navy(0.10f, 0.12f, 0.18f), white = Color::white();
    struct Case {
        Color text, background;
        bool kept;
        bool light;  // when not kept
    } cases[] = {
        {Color(0.2f, 0.2f, 0.2f), navy, false, true},                          // dark grey on navy: white
        {Color(0.8f, 0.8f, 0.8f), white, false, false},                        // light grey on white: dark
        {Color(0.2f, 0.2f, 0.2f), white, true, false},                         // dark on white reads
        {white, navy, true, false},                                            // white on navy reads
        {Color(0.035f, 1.0f, 0.43f), navy, true, false},                       // a bright green on navy reads
        {Color(0.15f, 0.55f, 0.9f), Color(0.15f, 0.5f, 0.85f), false, false},  // blue on blue
    };
    int index = 0;
    for (const Case& c : cases) {
        // The trace names the failing row by its index, counted from 0 in table order.
        SCOPED_TRACE("case " + std::to_string(index++));
        Color out = render::ReadableOn(c.text, render::RelativeLuminance(c.background));
        float ratio =
            render::ContrastRatio(render::RelativeLuminance(out), render::RelativeLuminance(c.background));
        // Holds for kept and replaced colours alike: a kept one has to be readable already, a
        // replaced one has to become so.
        EXPECT_GE(ratio, render::kReadableContrast);
        if (c.kept) {
            EXPECT_EQ(out, c.text);
        } else {
            EXPECT_NE(out, c.text);
            // Separates a light replacement from a dark one by the middle of the luminance scale;
            // the exact replacement colour is left open.
            EXPECT_EQ(render::RelativeLuminance(out) > 0.5f, c.light);
        }
    }
    // Nothing known under it: left alone.
    EXPECT_EQ(render::ReadableOn(Color(0.2f, 0.2f, 0.2f), -1.0f), Color(0.2f, 0.2f, 0.2f));
}

// Renders at half the screen size in both directions, so a screen point such as (540, 1260) is
// found at pixel (270, 630) of the output. The boxes sampled in the tests use these halved
// coordinates.
class RenderLegibilityTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the screen size set after it is the one in force.
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        renderer.SetOutputSize(540, 960);
    }
    SoftwareRenderer renderer;
};

TEST_F(RenderLegibilityTest, DarkTextOnADarkPanelIsDrawnLightAndOnALightPanelStaysDark) {
    RectTransform* canvas = MakeCanvas();
    // Both panels carry the same dark grey text, so a difference in the drawn text can come only
    // from what lies beneath it.
    for (auto [name, panelColor, y] : {std::tuple{"dark", Color(0.1f, 0.12f, 0.2f), 300.0f},
                                       std::tuple{"light", Color(0.95f, 0.95f, 0.95f), -300.0f}}) {
        auto* panel = MakeWidget<Image>(name, canvas, {800, 200}, {0, y});
        panel->SetColor(panelColor);
        auto* label = MakeWidget<Text>("label", panel->transform(), {760, 160}, {0, 0});
        label->SetFontSize(80);
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetColor(Color(0.2f, 0.2f, 0.2f));
        label->SetText("WWWWW");
    }
    // The frame has to run before rendering, once all the widgets are in place.
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    float darkest, lightest;
    // The dark panel's middle (screen y 960 + 300, output halved).
    Extremes(img, 170, 600, 370, 660, darkest, lightest);
    EXPECT_GT(lightest, 0.7f) << "the text turned light";
    // The light panel is centred at screen y 960 - 300 = 660, which is 330 in the output, so the
    // box takes 30 rows on either side.
    Extremes(img, 170, 300, 370, 360, darkest, lightest);
    EXPECT_LT(darkest, 0.05f) << "the text stayed dark";
    // Text turned white would lift the lightest pixel above this limit, so this also rules out
    // light text on the light panel.
    EXPECT_LT(lightest, 0.95f);
}

TEST_F(RenderLegibilityTest, AButtonShowsTheSymbolItsSpriteDrawsAndItsObjectNameMeansNothing) {
    RectTransform* canvas = MakeCanvas();
    MakeWidget<Image>("plain", canvas, {200, 200}, {-300, 0})
        ->SetSprite(LookSprite(R"([{"panel": {}}, {"symbol": "pause"}])"));
    // Named like a pause button, but without a sprite: a plain panel.
    MakeWidget<Image>("btnPause", canvas, {200, 200}, {300, 0});
    // The same pause symbol as on the first widget, so the opposite ink further down is due to the
    // panel colour alone.
    auto* dark = MakeWidget<Image>("dark", canvas, {200, 200}, {0, 400});
    dark->SetColor(Color(0.1f, 0.12f, 0.2f));
    dark->SetSprite(LookSprite(R"([{"panel": {}}, {"symbol": "pause"}])"));
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    float darkest, lightest;
    // Dark bars on the white panel, white bars on the dark one.
    Extremes(img, 110, 450, 160, 510, darkest, lightest);
    EXPECT_LT(darkest, 0.1f);
    Extremes(img, 245, 650, 295, 710, darkest, lightest);
    EXPECT_GT(lightest, 0.8f);
    Extremes(img, 380, 450, 430, 510, darkest, lightest);
    // The box covers the middle of the spriteless panel at (420, 480). A symbol drawn because of
    // the object's name would put dark pixels in it.
    EXPECT_GT(darkest, 0.6f);
}

TEST_F(RenderLegibilityTest, ATextStandingInTheSceneIsDrawnWhereItProjectsAndHiddenBehindNearerThings) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // The camera stands 10 units in front of the signs at their height, with the wall 2 units in
    // front of them.
    cam->transform()->SetPosition({0, 1.6f, -10});
    cam->AddComponent<Camera>();
    auto makeSign = [](const char* name, float x) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        // The cast is valid because the object was created with a RectTransform as its transform.
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({100, 40});
        rt->SetPosition({x, 1.6f, 0});
        // Shrinks the 100 x 40 layout rect to 1 x 0.4 world units, while the font size stays in
        // layout units.
        rt->SetLocalScale(Vector3::one() * 0.01f);
        auto* text = go->AddComponent<Text>();
        text->SetFontSize(30);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color(1, 0, 0));
        text->SetText("88m");
        return go;
    };
    makeSign("open", -1.0f);
    makeSign("hidden", 1.0f);
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({1.0f, 1.6f, -2});
    // Seen from 8 units away, the wall's edges at x 0.25 and 1.75 cover about 0.31 to 2.19 at the
    // signs' depth, which hides the second sign's 0.5 to 1.5 completely. Its blue cannot be
    // counted as red.
    wall->transform()->SetLocalScale({1.5f, 1.0f, 0.1f});
    auto* r = wall->AddComponent<MeshRenderer>();
    r->primitive = PrimitiveType::Cube;
    r->color = Color(0, 0, 1);
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    Camera* camera = Camera::main();
    // Projects the sign's centre to screen pixels, halves it for the output and counts clearly red
    // pixels in the 80 x 30 box around it. The thresholds leave room for letter edges blended with
    // the background.
    auto redPixels = [&](float worldX) {
        Vector3 c = camera->WorldToScreenPoint({worldX, 1.6f, 0});
        int cx = static_cast<int>(c.x / 2), cy = static_cast<int>(c.y / 2), n = 0;
        for (int y = cy - 15; y < cy + 15; ++y)
            for (int x = cx - 40; x < cx + 40; ++x) {
                Color32 p = img.GetPixel(x, y);
                if (p.r > 150 && p.g < 90 && p.b < 90) ++n;
            }
        return n;
    };
    // The same sign is counted on both sides: the open one proves that text is drawn at its
    // projected place, so the zero for the other one means hidden, not missing everywhere.
    EXPECT_GT(redPixels(-1.0f), 20);
    EXPECT_EQ(redPixels(1.0f), 0);
}
