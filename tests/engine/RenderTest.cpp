#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SpriteLook.h"
#include "engine/render/BandPool.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

constexpr int kOutW = 540, kOutH = 960;

// A camera 1.6 m up, 10 m behind the origin, looking along +z.
Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 1.6f, -10});
    return go->AddComponent<Camera>();
}

MeshRenderer* MakePrimitive(const char* name, PrimitiveType type, const Vector3& pos, const Color& color,
                            const Vector3& scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitive = type;
    r->color = color;
    return r;
}

// The output pixel at a screen point (screen pixels, origin bottom-left).
Color32 At(const PixelBuffer& img, const Vector3& screen) {
    int x = static_cast<int>(screen.x * img.width() / Screen::width());
    int y = static_cast<int>(screen.y * img.height() / Screen::height());
    return img.GetPixel(x, y);
}

// Which channel clearly leads: 0 red, 1 green, 2 blue, -1 none.
int Dominant(Color32 c) {
    int v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        if (v[i] > v[(i + 1) % 3] + 60 && v[i] > v[(i + 2) % 3] + 60) return i;
    return -1;
}

bool Near(Color32 a, Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int CountDiffering(const PixelBuffer& a, const PixelBuffer& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(a.GetPixel(x, y), b.GetPixel(x, y), 0)) ++n;
    return n;
}

}  // namespace

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        renderer.SetOutputSize(kOutW, kOutH);
    }
    SoftwareRenderer renderer;
};

TEST_F(RenderTest, SavesAFrameOfSceneAndUiAsAPngWithoutADisplay) {
    MakeCamera();
    MakePrimitive("cube", PrimitiveType::Cube, {0, 1, 0}, Color(0.9f, 0.1f, 0.1f));
    RectTransform* canvas = MakeCanvas();
    MakeWidget<Image>("panel", canvas, {600, 200}, {0, 700})->SetColor(Color(0.2f, 0.3f, 0.8f));
    auto* text = MakeWidget<Text>("title", canvas, {600, 200}, {0, 700});
    text->SetFontSize(60);
    text->SetText("SCORE 42");
    Frame();

    std::string path = (std::filesystem::temp_directory_path() / "archery_render_test.png").string();
    ASSERT_TRUE(renderer.SavePNG(path));
    PixelBuffer back;
    ASSERT_TRUE(PixelBuffer::LoadPNG(path, back));
    std::filesystem::remove(path);
    ASSERT_EQ(back.width(), kOutW);
    ASSERT_EQ(back.height(), kOutH);
    EXPECT_EQ(back.bytes(), renderer.RenderToImage().bytes());
    // Not blank: sky, ground, the cube, the panel and the glyphs give many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < back.bytes().size(); i += 4 * 7)
        colours.insert(back.bytes()[i] << 16 | back.bytes()[i + 1] << 8 | back.bytes()[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(renderer.lastStats().triangles, 0);
    EXPECT_EQ(renderer.lastStats().uiItems, 2);
    EXPECT_EQ(renderer.lastStats().glyphs, 7);
}

TEST_F(RenderTest, PrimitivesShowTheirColourWhereTheCameraProjectsThem) {
    Camera* cam = MakeCamera();
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(Color(0.1f, 0.2f, 0.95f));
    struct Case {
        const char* name;
        PrimitiveType type;
        Vector3 pos;
        Color color;
        int channel;
    };
    const Case cases[] = {
        {"cube", PrimitiveType::Cube, {-2.5f, 1.0f, 0}, Color(0.95f, 0.1f, 0.1f), 0},
        {"sphere", PrimitiveType::Sphere, {0, 1.0f, 0}, Color(0.1f, 0.9f, 0.1f), 1},
        {"cylinder", PrimitiveType::Cylinder, {2.5f, 1.5f, 0}, Color(0.95f, 0.1f, 0.1f), 0},
        {"capsule", PrimitiveType::Capsule, {-2.5f, 4.0f, 0}, Color(0.1f, 0.9f, 0.1f), 1},
        {"disc", PrimitiveType::Disc, {0, 4.0f, 0}, Color(0.95f, 0.1f, 0.1f), 0},
        {"quad", PrimitiveType::Quad, {2.5f, 4.0f, 0}, Color(0.1f, 0.9f, 0.1f), 1},
    };
    for (const Case& c : cases) MakePrimitive(c.name, c.type, c.pos, c.color);
    // The first material's colour wins over the renderer's own.
    MakePrimitive("blue by material", PrimitiveType::Cube, {0, 6.5f, 0}, Color::red())
        ->SetSharedMaterial(material);
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    for (const Case& c : cases)
        EXPECT_EQ(Dominant(At(img, cam->WorldToScreenPoint(c.pos))), c.channel) << c.name;
    EXPECT_EQ(Dominant(At(img, cam->WorldToScreenPoint({0, 6.5f, 0}))), 2);
    // Beside the shapes: sky above the horizon, ground below it.
    Color32 sky = At(img, cam->WorldToScreenPoint({2.5f, 6.8f, 0})),
            ground = At(img, cam->WorldToScreenPoint({0, 0, -5}));
    EXPECT_GT(sky.b, sky.r);
    EXPECT_EQ(Dominant(ground), -1);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(RenderTest, NearerShapesHideFartherOnesAndInactiveOnesAreNotDrawn) {
    Camera* cam = MakeCamera();
    MakePrimitive("far", PrimitiveType::Cube, {0, 1.6f, 5}, Color(0.1f, 0.1f, 0.95f), {3, 3, 3});
    MakePrimitive("near", PrimitiveType::Sphere, {0, 1.6f, 0}, Color(0.95f, 0.1f, 0.1f));
    MakePrimitive("hidden", PrimitiveType::Cube, {0, 1.6f, -2}, Color(0.1f, 0.9f, 0.1f))
        ->gameObject()
        ->SetActive(false);
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    EXPECT_EQ(Dominant(At(img, cam->WorldToScreenPoint({0, 1.6f, 0}))), 0);
    EXPECT_EQ(Dominant(At(img, cam->WorldToScreenPoint({1.2f, 1.6f, 3.5f}))), 2);
}

TEST_F(RenderTest, UiDrawsOverTheSceneWithItsClipGroupAlphaAndGreyMaterial) {
    Camera* cam = MakeCamera();
    MakePrimitive("cube", PrimitiveType::Cube, {0, 1.6f, 0}, Color(0.95f, 0.1f, 0.1f), {4, 4, 4});
    Frame();
    Vector3 cube = cam->WorldToScreenPoint({0, 1.6f, 0});
    RectTransform* canvas = MakeCanvas();
    Vector2 centre(cube.x - 540, cube.y - 960);  // canvas coordinates are centred on the screen
    auto* cover = MakeWidget<Image>("cover", canvas, {200, 200}, centre);
    cover->SetColor(Color(0.1f, 0.9f, 0.1f));
    // A clipped child: only the part inside its masked parent shows.
    auto* window = MakeWidget<Image>("window", canvas, {200, 200}, centre + Vector2(0, 400));
    window->SetColor(Color(0.1f, 0.1f, 0.9f));
    window->gameObject()->AddComponent<RectMask2D>();
    MakeWidget<Image>("spill", window->transform(), {600, 100}, {0, 0})->SetColor(Color(1, 1, 0));
    // Half faded by its group.
    auto* faded = MakeWidget<Image>("faded", canvas, {200, 200}, centre + Vector2(0, -400));
    faded->SetColor(Color(0.1f, 0.1f, 0.9f));
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // Grey by material.
    auto* grey = MakeWidget<Image>("grey", canvas, {200, 200}, centre + Vector2(300, 0));
    grey->SetColor(Color(0.95f, 0.1f, 0.1f));
    auto gray = std::make_shared<Material>("UI/Gray");
    gray->SetFloat("_UseUIGrayScale", 1);
    grey->SetMaterial(gray);
    Frame();

    const PixelBuffer& img = renderer.RenderToImage();
    EXPECT_TRUE(Near(At(img, cube), Color32(26, 230, 26, 255))) << "the image hides the cube";
    EXPECT_TRUE(Near(At(img, cube + Vector3(0, 400, 0)), Color32(255, 255, 0, 255)));
    EXPECT_FALSE(Near(At(img, cube + Vector3(200, 400, 0)), Color32(255, 255, 0, 255))) << "clipped";
    Color32 half = At(img, cube + Vector3(0, -400, 0));
    EXPECT_GT(half.b, 100);
    EXPECT_LT(half.b, 200);
    Color32 g = At(img, cube + Vector3(300, 0, 0));
    EXPECT_LE(std::abs(g.r - g.g), 2);
    EXPECT_LE(std::abs(g.g - g.b), 2);
    gray->SetFloat("_UseUIGrayScale", 0);
    EXPECT_EQ(Dominant(At(renderer.RenderToImage(), cube + Vector3(300, 0, 0))), 0);
}

TEST_F(RenderTest, TwoScenesDifferOnlyWhereTheyDiffer) {
    MakeCamera();
    auto* cube = MakePrimitive("cube", PrimitiveType::Cube, {-2, 1, 0}, Color(0.9f, 0.1f, 0.1f));
    RectTransform* canvas = MakeCanvas();
    auto* text = MakeWidget<Text>("label", canvas, {800, 120}, {0, 800});
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::white());
    text->SetText("LEVEL 1");
    auto* coin = MakeWidget<Image>("coin", canvas, {160, 160}, {-400, -800});
    Frame();
    PixelBuffer a = renderer.RenderToImage();

    text->SetText("LEVEL 2");
    cube->transform()->SetPosition({2, 1, 0});
    coin->SetSprite(LookSprite(R"({"icon": "coin"})", {64, 64}));
    Frame();
    const PixelBuffer& b = renderer.RenderToImage();

    // The label's last glyph changed; its first did not.
    int labelTop = kOutH / 2 - 800 / 2 - 60 / 2 - 5, labelBottom = labelTop + 70;
    EXPECT_GT(CountDiffering(a, b, 270 + 60, kOutH - labelBottom, 270 + 110, kOutH - labelTop), 20);
    EXPECT_EQ(CountDiffering(a, b, 270 - 120, kOutH - labelBottom, 270 - 80, kOutH - labelTop), 0);
    // The cube left the left half for the right half.
    EXPECT_GT(CountDiffering(a, b, 0, 300, 270, 700), 500);
    EXPECT_GT(CountDiffering(a, b, 270, 300, 540, 700), 500);
    // A sprite whose look is a coin is drawn as one: gold, not the plain white panel.
    Color32 c = b.GetPixel(270 - 200, 480 - 400);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, 120);
    EXPECT_EQ(CountDiffering(a, b, 0, kOutH - 60, kOutW, kOutH), 0) << "the sky at the top stays";
}

TEST_F(RenderTest, ANegativeScaleMirrorsPicturesTextsAndTheScene) {
    Camera* cam = MakeCamera();
    RectTransform* canvas = MakeCanvas();
    MakeWidget<Image>("panel", canvas, {1000, 360}, {0, -500})->SetColor(Color(0.1f, 0.12f, 0.2f));
    auto* arrow = MakeWidget<Image>("arrow", canvas, {200, 200}, {-300, -500});
    arrow->SetSprite(LookSprite(R"({"icon": "arrow"})"));
    arrow->SetColor(Color(0.9f, 0.1f, 0.1f));
    auto* letter = MakeWidget<Text>("letter", canvas, {300, 300}, {300, -500});
    letter->SetFontSize(240);
    letter->SetAlignment(TextAnchor::MiddleCenter);
    letter->SetColor(Color(1, 0, 0));
    letter->SetText("L");
    // A sign in the scene, and a cube off its parent's centre.
    GameObject* sign = GameObject::CreateWith<RectTransform>("sign");
    auto* signRect = static_cast<RectTransform*>(sign->transform());
    signRect->SetSizeDelta({100, 100});
    signRect->SetPosition({0, 1.6f, 0});
    signRect->SetLocalScale(Vector3::one() * 0.02f);
    auto* signText = sign->AddComponent<Text>();
    signText->SetFontSize(80);
    signText->SetAlignment(TextAnchor::MiddleCenter);
    signText->SetColor(Color(1, 0, 0));
    signText->SetText("L");
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({0, 4, 0});
    MakePrimitive("cube", PrimitiveType::Cube, {2, 0, 0}, Color(0.1f, 0.1f, 0.95f))
        ->transform()
        ->SetParent(holder->transform(), false);

    // Red pixels in the left and the right half of a box of the output (origin bottom left).
    auto redHalves = [](const PixelBuffer& img, int cx, int cy, int half) {
        std::pair<int, int> n{0, 0};
        for (int y = cy - half; y < cy + half; ++y)
            for (int x = cx - half; x < cx + half; ++x) {
                Color32 p = img.GetPixel(x, y);
                if (p.r > 150 && p.g < 90 && p.b < 90) (x < cx ? n.first : n.second)++;
            }
        return n;
    };
    Frame();
    PixelBuffer upright = renderer.RenderToImage();
    for (Transform* t : {arrow->transform(), letter->transform(), sign->transform(), holder->transform()}) {
        Vector3 s = t->localScale();
        t->SetLocalScale({-s.x, s.y, s.z});
    }
    Frame();
    const PixelBuffer& mirrored = renderer.RenderToImage();

    // The arrow's picture is its mirror image.
    int differing = 0, drawn = 0;
    const int x0 = 270 - 150 - 50, x1 = 270 - 150 + 50, y0 = 480 - 250 - 50, y1 = 480 - 250 + 50;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 a = upright.GetPixel(x, y), b = mirrored.GetPixel(x0 + x1 - 1 - x, y);
            drawn += a.r > 150 && a.g < 90 ? 1 : 0;
            differing += Near(a, b, 40) ? 0 : 1;
        }
    EXPECT_GT(drawn, 500);
    EXPECT_LT(differing, drawn / 20);
    // The letters' upright stroke moves to the other side: in the UI and on the sign in the scene.
    const Vector3 onSign = cam->WorldToScreenPoint({0, 1.6f, 0});
    for (auto [cx, cy, half] : {std::tuple{270 + 150, 480 - 250, 70},
                                std::tuple{static_cast<int>(onSign.x / 2), static_cast<int>(onSign.y / 2), 30}}) {
        SCOPED_TRACE(cx);
        auto before = redHalves(upright, cx, cy, half), after = redHalves(mirrored, cx, cy, half);
        EXPECT_GT(before.first, before.second * 3 / 2);
        EXPECT_GT(after.second, after.first * 3 / 2);
    }
    // The mirrored cube stands on the other side, drawn with its faces out and lit as before.
    const Color32 was = At(upright, cam->WorldToScreenPoint({2, 4, 0})),
                  now = At(mirrored, cam->WorldToScreenPoint({-2, 4, 0}));
    EXPECT_EQ(Dominant(was), 2);
    EXPECT_TRUE(Near(was, now, 3)) << int(was.b) << " " << int(now.b);
    EXPECT_NE(Dominant(At(mirrored, cam->WorldToScreenPoint({2, 4, 0}))), 2);
}

TEST_F(RenderTest, ATextsLeadingPictureStandsJustBeforeItsFirstGlyphAndTakesNoRoom) {
    RectTransform* canvas = MakeCanvas();
    MakeWidget<Image>("panel", canvas, {1000, 400}, {0, 0})->SetColor(Color(0.1f, 0.12f, 0.2f));
    auto* price = MakeWidget<Text>("price", canvas, {600, 120}, {0, 0});
    price->SetFontSize(80);
    price->SetAlignment(TextAnchor::MiddleCenter);
    price->SetColor(Color::white());
    price->SetText("1000");
    Frame();
    PixelBuffer plain = renderer.RenderToImage();
    price->SetLeadingSprite(LookSprite(R"({"icon": "coin"})", {64, 64}));
    Frame();
    const PixelBuffer& withCoin = renderer.RenderToImage();
    // "1000" spans 160 screen pixels about the middle: the coin sits left of it, about 90 across.
    auto gold = [](const PixelBuffer& img, int x0, int x1) {
        int n = 0;
        for (int y = 480 - 30; y < 480 + 30; ++y)
            for (int x = x0; x < x1; ++x) {
                Color32 p = img.GetPixel(x, y);
                n += p.r > 200 && p.g > 140 && p.b < 90 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(gold(plain, 170, 270), 0);
    EXPECT_GT(gold(withCoin, 270 - 40 - 50, 270 - 40), 400);
    EXPECT_EQ(gold(withCoin, 270 - 40, 370), 0) << "not over the glyphs";
    EXPECT_EQ(CountDiffering(plain, withCoin, 270 - 40, 420, 370, 540), 0) << "the glyphs stay where they were";
}

TEST_F(RenderTest, ACameraWithATargetTextureDrawsItsLayerIntoTheTextureThatARawImageShows) {
    Camera* main = MakeCamera();
    main->cullingMask = 1 << 0;
    // A preview camera far off, drawing only layer 9 into a texture, over its own background colour.
    GameObject* previewGo = GameObject::Create("preview camera");
    previewGo->transform()->SetPosition({1000, 0, -5});
    Camera* preview = previewGo->AddComponent<Camera>();
    preview->cullingMask = 1 << 9;
    preview->backgroundColor = Color(0, 0, 0, 1);
    auto tex = std::make_shared<RenderTexture>(400, 400);
    preview->targetTexture = tex;
    MakePrimitive("model", PrimitiveType::Sphere, {1000, 0, 0}, Color(0.1f, 0.9f, 0.1f), {2, 2, 2})
        ->gameObject()
        ->SetLayer(9);
    // Layer 0 in front of the preview camera: the preview does not draw it.
    MakePrimitive("range", PrimitiveType::Cube, {1000, 0, -2}, Color(0.95f, 0.1f, 0.1f), {0.3f, 0.3f, 0.3f});
    EXPECT_EQ(Camera::main(), main) << "a camera drawing into a texture is never the main one";

    RectTransform* canvas = MakeCanvas();
    auto* shown = MakeWidget<RawImage>("preview", canvas, {400, 400}, {0, 0});
    shown->SetRenderTexture(tex);
    Frame();
    const PixelBuffer& img = renderer.RenderToImage();
    ASSERT_NE(tex->image, nullptr);
    // The texture is drawn at the output's scale: 540 / 1080 of its size.
    EXPECT_EQ(tex->image->width(), 200);
    // Its middle is the model, its corners the background; the screen shows the same in the image's rect.
    const Vector3 middle(540, 960, 0);
    EXPECT_EQ(Dominant(At(img, middle)), 1);
    EXPECT_TRUE(Near(At(img, middle + Vector3(190, 190, 0)), Color32(0, 0, 0, 255)));
    // Off the image: the main camera's sky, with no sign of the preview's model far off.
    EXPECT_NE(Dominant(At(img, middle + Vector3(0, 500, 0))), 1);
}

// The frame is the same bytes whether one thread draws it or several draw it in bands, level or rolled,
// opaque and see-through shapes crossing the bands' edges, a picture reused from the background cache or
// drawn anew.
TEST_F(RenderTest, OneThreadAndManyDrawTheSameFrame) {
    Camera* cam = MakeCamera();
    for (int i = 0; i < 12; ++i)
        MakePrimitive("shape", i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube,
                      {-3.0f + 0.6f * i, 0.4f + 0.25f * i, 2.0f + 0.3f * i},
                      Color(0.1f + 0.07f * i, 0.8f - 0.05f * i, 0.4f, i % 3 == 0 ? 0.5f : 1.0f), {1.5f, 2.5f, 1});
    RectTransform* canvas = MakeCanvas();
    MakeWidget<Image>("panel", canvas, {600, 300}, {0, 500})->SetColor(Color(0.2f, 0.3f, 0.8f, 0.7f));
    MakeWidget<Text>("title", canvas, {600, 200}, {0, 500})->SetText("SCORE 42");
    // Texts that read the busy scene under them down the whole screen, wherever band edges fall; a radial
    // fill and a symbol in a contrasting ink across many bands.
    for (int i = 0; i < 16; ++i) {
        auto* line = MakeWidget<Text>("line", canvas, {1000, 110}, {15.0f * (i % 3), 880.0f - 117.0f * i});
        line->SetFontSize(40 + 7 * (i % 4));
        line->SetColor(Color(0.5f, 0.5f + 0.03f * i, 0.5f, 1));
        line->SetText("WHEREVER BANDS MEET " + std::to_string(i * 7));
    }
    auto* dial = MakeWidget<Image>("dial", canvas, {900, 1500}, {40, -60});
    dial->SetColor(Color(0.9f, 0.6f, 0.1f, 0.8f));
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillAmount(0.62f);
    JsonValue draw;
    ASSERT_TRUE(TryParseJson(R"([{"symbol": "pause", "scale": 1.3}])", draw));
    std::string error;
    auto symbol = std::make_shared<Sprite>("symbol", "symbol", Rect(0, 0, 64, 64));
    symbol->SetLook(SpriteLook::Parse(draw, error));
    ASSERT_NE(symbol->look(), nullptr) << error;
    MakeWidget<Image>("symbol", canvas, {500, 560}, {-150, -300})->SetSprite(symbol);
    ASSERT_TRUE(TryParseJson(R"([{"stripes": ["#D11F26", "#F7F7F7"]}, {"circle": {"at": [0, 0], "r": 0.5}, "colour": "#2040C080"},
                                 {"outline": {"width": 0.05, "radius": 0.2, "colour": "#FFFFFF"}}])", draw));
    auto flag = std::make_shared<Sprite>("flag", "flag", Rect(0, 0, 64, 64));
    flag->SetLook(SpriteLook::Parse(draw, error));
    ASSERT_NE(flag->look(), nullptr) << error;
    MakeWidget<Image>("flag", canvas, {640, 900}, {120, 200})->SetSprite(flag);
    Frame();
    for (auto [w, h] : {std::pair{kOutW, kOutH}, std::pair{1080, 1920}}) {
        renderer.SetOutputSize(w, h);
        for (const Vector3& angles : {Vector3(2, 0, 0), Vector3(4, 3, 0), Vector3(-5, 10, 12)}) {
            cam->transform()->SetEulerAngles(angles);
            std::vector<std::vector<uint8_t>> frames;
            for (int threads : {1, 6, 3})
                for (int again = 0; again < 3; ++again) {  // new view, stored, restored
                    render::BandPool::SetThreads(threads);
                    frames.push_back(renderer.RenderToImage().bytes());
                }
            render::BandPool::SetThreads(0);
            for (size_t i = 1; i < frames.size(); ++i)
                EXPECT_TRUE(frames[i] == frames[0]) << w << " x " << h << ", frame " << i << " at " << angles.x
                                                    << " " << angles.y << " " << angles.z;
        }
    }
}

// A look's shapes are kept from frame to frame where they stay; moved, tinted, clipped otherwise or drawn in
// another look, they are drawn as a renderer that never saw them draws them.
TEST_F(RenderTest, KeptShapesFollowTheirItem) {
    RectTransform* canvas = MakeCanvas();
    auto look = [](const char* json) {
        JsonValue draw;
        EXPECT_TRUE(TryParseJson(json, draw));
        std::string error;
        auto sprite = std::make_shared<Sprite>("look", "look", Rect(0, 0, 64, 64));
        sprite->SetLook(SpriteLook::Parse(draw, error));
        EXPECT_NE(sprite->look(), nullptr) << error;
        return sprite;
    };
    auto flag = look(R"([{"stripes": ["#D11F26", "#F7F7F7", "#138808"]}, {"star": {"at": [0, 0], "r": 0.45}, "colour": "#D11F26"},
                         {"outline": {"width": 0.06, "radius": 0.2, "colour": "#202020"}}])");
    auto head = look(R"([{"circle": {"at": [0, 0], "r": 0.95}, "colour": "#9EB8DB"}, {"circle": {"at": [0, 0.22], "r": 0.4}, "colour": "#F5CCA8"}])");
    auto* image = MakeWidget<Image>("flag", canvas, {600, 400}, {0, 0});
    image->SetSprite(flag);
    MakeWidget<Image>("panel", canvas, {1080, 300}, {0, -700})->SetColor(Color(0.2f, 0.3f, 0.5f));
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as it was", [] {}},
        {"moved by part of a pixel", [&] { image->rectTransform()->SetAnchoredPosition({0.37f, 0.25f}); }},
        {"tinted", [&] { image->SetColor(Color(0.5f, 1, 1, 0.8f)); }},
        {"grown", [&] { image->rectTransform()->SetSizeDelta({700, 380}); }},
        {"in another look", [&] { image->SetSprite(head); }},
        {"in a look made anew", [&] { image->SetSprite(look(R"([{"stripes": ["#000000", "#FFCC00"]}])")); }},
    };
    renderer.RenderToImage();
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        Frame();
        for (int threads : {1, 5}) {
            render::BandPool::SetThreads(threads);
            SoftwareRenderer fresh;
            fresh.SetOutputSize(kOutW, kOutH);
            EXPECT_TRUE(renderer.RenderToImage().bytes() == fresh.RenderToImage().bytes()) << threads << " threads";
        }
    }
    render::BandPool::SetThreads(0);
}

// A job's bands cover every row once, and no band edge splits a range that must stay whole: an edge moves
// to the nearer end of it, and only the first band starts at the top.
TEST(BandPoolTest, BandsCoverEveryRowOnceAndNeverSplitARangeKeptWhole) {
    const std::vector<std::pair<int, int>> none, whole = {{0, 400}, {600, 820}, {810, 1000}, {1300, 1301}, {1850, 2100}};
    for (const auto* spans : {&none, &whole}) {
        for (int threads : {1, 3, 6}) {
            render::BandPool::SetThreads(threads);
            std::mutex mutex;
            std::vector<std::pair<int, int>> bands;
            render::BandPool::Shared().Rows(
                1920,
                [&](int from, int to) {
                    std::lock_guard lock(mutex);
                    bands.emplace_back(from, to);
                },
                -1, *spans);
            std::sort(bands.begin(), bands.end());
            ASSERT_FALSE(bands.empty());
            EXPECT_EQ(bands.front().first, 0);
            EXPECT_EQ(bands.back().second, 1920);
            for (size_t i = 0; i < bands.size(); ++i) {
                if (i > 0) {
                    EXPECT_EQ(bands[i].first, bands[i - 1].second) << threads << " threads, band " << i;
                    EXPECT_GT(bands[i].first, 0) << "two bands start at the top";
                }
                for (auto [a, b] : *spans)
                    EXPECT_FALSE(a < bands[i].first && bands[i].first < b)
                        << threads << " threads: an edge at " << bands[i].first << " splits " << a << ".." << b;
            }
            if (threads == 6) {
                EXPECT_GT(bands.size(), 6u);
            }
        }
    }
    render::BandPool::SetThreads(0);
}

// Pictures of every kind a screenshot meets (flat fills, runs, rows like the one above, noise, a partly
// see-through pixel, very narrow and very wide) come back from a PNG byte for byte.
TEST(PixelBufferPngTest, EveryKindOfPictureReadsBackExactly) {
    struct Case {
        const char* name;
        int w, h;
        uint32_t (*pixel)(int x, int y, uint32_t noise);
    };
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int, uint32_t) { return 0x80FF4020u; }},
        {"flat", 67, 40, [](int, int, uint32_t) { return 0xFF336699u; }},
        {"noise", 53, 31, [](int, int, uint32_t n) { return n; }},
        {"bars and repeated rows", 300, 90,
         [](int x, int y, uint32_t n) { return y % 7 == 3 ? n : (x / 13 % 2 ? 0xFF000000u : 0xFFFFFFFFu); }},
        {"runs longer than one match", 1500, 4,
         [](int x, int, uint32_t) { return x < 1400 ? 0xFF10F0A0u : 0u; }},
        {"runs ending anywhere, against the row above and the pixel on the left", 97, 24,
         [](int x, int y, uint32_t) {
             return x < (y * 37) % 97 ? 0xFF2040F0u + static_cast<uint32_t>(x / 5)
                                      : 0xFF000000u + static_cast<uint32_t>((x / (1 + y % 6)) % 4);
         }},
        {"wider than the match window", 8300, 3,
         [](int x, int y, uint32_t n) {
             return x % 1000 < 500 ? 0xFF0000FFu + static_cast<uint32_t>(y) : n;
         }},
    };
    uint32_t seed = 12345;
    const std::string path = (std::filesystem::temp_directory_path() / "archery_png_kinds.png").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBuffer image(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                uint32_t v = c.pixel(x, y, seed >> 3 ^ seed << 7);
                std::memcpy(image.Row(y) + x * 4, &v, 4);
            }
        ASSERT_TRUE(image.SavePNG(path));
        PixelBuffer back;
        ASSERT_TRUE(PixelBuffer::LoadPNG(path, back));
        ASSERT_EQ(back.width(), c.w);
        ASSERT_EQ(back.height(), c.h);
        EXPECT_TRUE(back.bytes() == image.bytes());
    }
    std::filesystem::remove(path);
}

// A window's opaque backdrop over the whole screen hides the scene and the UI drawn before it, which are then
// not drawn at all; one a little smaller or see-through hides nothing, and what comes after it shows.
TEST_F(RenderTest, AnOpaqueFullScreenBackdropHidesOnlyWhatItCovers) {
    MakeCamera();
    MakePrimitive("cube", PrimitiveType::Cube, {0, 1.6f, 0}, Color(0.9f, 0.1f, 0.1f), {3, 3, 3});
    struct Case {
        const char* name;
        Vector2 size;
        float alpha;
        bool hides;
    };
    const Case cases[] = {
        {"the whole screen, opaque", {1080, 1920}, 1.0f, true},
        {"larger than the screen", {1300, 2200}, 1.0f, true},
        {"the whole screen, see-through", {1080, 1920}, 0.9f, false},
        {"a few pixels narrower", {1072, 1920}, 1.0f, false},
    };
    const Color backdrop(0.1f, 0.2f, 0.7f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* canvas = MakeCanvas();
        MakeWidget<Image>("under", canvas, {300, 300}, {0, -600})->SetColor(Color(0.1f, 0.9f, 0.1f));
        MakeWidget<Image>("backdrop", canvas, c.size, {0, 0})->SetColor(Color(backdrop.r, backdrop.g, backdrop.b, c.alpha));
        MakeWidget<Image>("over", canvas, {200, 200}, {0, 600})->SetColor(Color::white());
        Frame();
        const PixelBuffer& img = renderer.RenderToImage();
        const Color32 plain = img.GetPixel(kOutW / 2 + 150, kOutH / 2 + 100);  // the backdrop alone
        // The cube in the middle, the panel under the backdrop low down, the panel over it high up.
        const Color32 middle = img.GetPixel(kOutW / 2, kOutH / 2), low = img.GetPixel(kOutW / 2, kOutH / 2 - 300);
        const Color32 high = img.GetPixel(kOutW / 2, kOutH / 2 + 300), edge = img.GetPixel(0, kOutH / 2);
        EXPECT_TRUE(Near(high, Color32(255, 255, 255, 255), 0));
        if (c.hides) {
            EXPECT_EQ(renderer.lastStats().triangles, 0);
            EXPECT_TRUE(Near(middle, plain, 0) && Near(low, plain, 0) && Near(edge, plain, 0));
            EXPECT_TRUE(Near(plain, Color32(backdrop), 1));
        } else {
            EXPECT_GT(renderer.lastStats().triangles, 0);
            EXPECT_FALSE(Near(middle, plain, 2) && Near(low, plain, 2) && Near(edge, plain, 2));
        }
        Object::DestroyImmediate(canvas->gameObject());
        Frame();
    }
}
