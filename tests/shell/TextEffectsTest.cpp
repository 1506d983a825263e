/*
 * Tests the small screen components by giving each one engine objects to work on and reading back
 * what it wrote to them. A test builds its objects with Rect, adds the component, fills its public
 * fields, runs frames where the work waits for one, and then checks texts, rects, vertices, scales
 * or active flags. Tables of cases run in order, and in some tests they share one object, so a
 * case starts from what the last one left. Where activation already uses the fields, the object
 * stays inactive until they are filled.
 */
#include <optional>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/BgScaler.h"
#include "shell/MultiLanguageImage.h"
#include "shell/MultiText.h"
#include "shell/ShopToggleGroup.h"
#include "shell/SwapToggle.h"
#include "shell/TextGradient.h"
#include "shell/TextUnderline.h"
#include "shell/UIRotate.h"
#include "shell/WidgetTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Text;

namespace {

class TextEffectsTest : public WidgetTest {
protected:
    void TearDown() override {
        // The imported table, the current language and the listeners are static, so without this
        // reset the language test would leave German set for whichever test runs next.
        engine::LocalizationManager::ResetForTests();
        WidgetTest::TearDown();
    }
};

TEST_F(TextEffectsTest, MultiTextSpreadsItsStringsAndSizesItsFrameAtTheEndOfTheFrame) {
    struct Case {
        std::vector<std::string> strings;
        std::vector<std::string> shown;
    };
    // Five strings for three texts leave s0 and s1 in order and put the last string, s4, in the
    // third text. With too few strings the remaining texts are emptied instead of keeping what the
    // previous case wrote.
    const Case cases[] = {
        {{"s0", "s1", "s2", "s3", "s4"}, {"s0", "s1", "s4"}},
        {{"only"}, {"only", "", ""}},
        {{}, {"", "", ""}},
    };
    RectTransform* frame = Rect("frame", nullptr, {400, 10});
    // The object is inactive while rect and texts are filled, because activation itself collects
    // the text rects: textsRect must hold three entries right after SetActive(true), before any
    // frame has run.
    frame->gameObject()->SetActive(false);
    auto* multi = frame->gameObject()->AddComponent<MultiText>();
    multi->rect = frame;
    for (int i = 0; i < 3; ++i) {
        RectTransform* t = Rect("text" + std::to_string(i), frame, {400, 30.0f + 10.0f * i});
        multi->texts.push_back(t->gameObject()->AddComponent<Text>());
    }
    frame->gameObject()->SetActive(true);
    ASSERT_EQ(multi->textsRect.size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.size());
        // The height goes back to 10, since the previous case left it at 140 and the checks below
        // could not otherwise tell a new sizing from the old one.
        frame->SetSizeDelta({400, 10});
        multi->SetContent(c.strings);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(multi->texts[i]->text(), c.shown[i]);
        // SetContent changes the strings at once but leaves the height alone until the frame runs.
        EXPECT_FLOAT_EQ(frame->rect().height, 10.0f);
        Frame();
        // The three rects are 30, 40 and 50 high and 20 is added, which makes 140. The sum is the
        // same in each case, so texts that were emptied still count with their full height.
        EXPECT_FLOAT_EQ(frame->rect().height, 30 + 40 + 50 + 20.0f);
    }
    multi->texts[0]->SetText("kept");
    // No value at all is not the same as an empty list: the empty list in the table clears the
    // three texts, while nullopt leaves them as they are.
    multi->SetContent(std::nullopt);
    EXPECT_EQ(multi->texts[0]->text(), "kept");
}

TEST_F(TextEffectsTest, MultiLanguageImageFollowsTheLanguageChangedEvent) {
    // The header names the five languages the cases switch to. The neighbouring literals join, so
    // one column reads "Chinese (Traditional)", the exact name used below.
    ASSERT_EQ(
        engine::LocalizationManager::ImportCSV("Key,Type,Desc,English,German,French,Chinese "
                                               "(Traditional),Turkish\nhi,,,Hi,Hallo,Salut,Hi,Merhaba\n"),
        "");
    engine::LocalizationManager::SetCurrentLanguage("English");
    RectTransform* rt = Rect("banner", nullptr, {200, 100});
    rt->gameObject()->SetActive(false);
    auto* raw = rt->gameObject()->AddComponent<engine::RawImage>();
    auto* image = rt->gameObject()->AddComponent<MultiLanguageImage>();
    // Each texture is named after its index, so the name on the RawImage tells which entry of
    // textures was chosen.
    for (int i = 0; i < 9; ++i)
        image->textures.push_back(std::make_shared<engine::Texture2D>(1, 1, "tex" + std::to_string(i)));
    // Counted while the image is still inactive and has not subscribed; destroying the image must
    // bring the count back to this number.
    const size_t baseline = engine::LocalizationManager::OnLocalizeEvent.ListenerCount();
    rt->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(raw->texture()->name(), "tex2");
    struct Case {
        const char* language;
        const char* picture;
    };
    const Case cases[] = {{"German", "tex3"},
                          {"French", "tex2"},
                          {"Chinese (Traditional)", "tex1"},
                          {"Turkish", "tex8"},
                          {"English", "tex2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine::LocalizationManager::SetCurrentLanguage(c.language);
        // No frame runs after the language change, so the picture must be swapped inside the event
        // itself.
        EXPECT_EQ(raw->texture()->name(), c.picture);
    }
    // A hidden image catches up when it is shown again.
    rt->gameObject()->SetActive(false);
    // The last case already left tex2 on the image. Clearing it while hidden means that tex2 can
    // only come back if showing the image sets the picture again.
    raw->SetTexture(nullptr);
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(raw->texture()->name(), "tex2");
    engine::Object::Destroy(rt->gameObject());
    Frame();
    EXPECT_EQ(engine::LocalizationManager::OnLocalizeEvent.ListenerCount(), baseline);
    // One more change after the image is gone: a listener left behind would now be called on a
    // destroyed component.
    engine::LocalizationManager::SetCurrentLanguage("German");
}

TEST_F(TextEffectsTest, TextUnderlineDrawsAsManyUnderscoresAsFitRoundedHalfToEven) {
    struct Case {
        const char* text;
        int fontSize;
        int underlineFontSize;
        const char* line;
    };
    // The number of underscores is the text width divided by the width of one underscore. Five
    // glyphs at size 10 against 20 give 2.5, which rounds to the even 2, and seven give 3.5, which
    // rounds to 4. Size 0 would mean dividing by zero, and there a single underscore is expected.
    const Case cases[] = {
        {"abcde", 10, 20, "__"},                            // 2.5 underscores wide
        {"abcdefg", 10, 20, "____"},                        // 3.5
        {"ab", 14, 20, "_"},                                // 1.4
        {"abcdef", 20, 20, "______"}, {"abc", 20, 0, "_"},  // an underscore without width measures nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RectTransform* rt = Rect("label", nullptr, {500, 40});
        auto* self = rt->gameObject()->AddComponent<Text>();
        self->SetFontSize(c.fontSize);
        RectTransform* lineRect = Rect("line", rt, {10, 10});
        auto* line = lineRect->gameObject()->AddComponent<Text>();
        line->SetFontSize(c.underlineFontSize);
        auto* underline = rt->gameObject()->AddComponent<TextUnderline>();
        underline->underline = line;
        // The text is set through the underline component, which passes it on to the label beside
        // it and works out the line in the same call.
        underline->SetText(c.text);
        EXPECT_EQ(self->text(), c.text);
        EXPECT_EQ(line->text(), c.line);
        // The line starts at 10 by 10 and takes the size of the label's rect, 500 by 40, whatever
        // the length of the text.
        EXPECT_EQ(lineRect->rect().width, 500.0f);
        EXPECT_EQ(lineRect->rect().height, 40.0f);
    }
}

// A second text with the same size and string but no gradient serves as the reference: positions
// and texture coordinates must match it exactly, so the gradient may change nothing but colours.
TEST_F(TextEffectsTest, TextGradientColoursTheTopAndBottomOfEachGlyph) {
    RectTransform* plainRect = Rect("plain", nullptr, {300, 50});
    auto* plain = plainRect->gameObject()->AddComponent<Text>();
    RectTransform* rt = Rect("gradient", nullptr, {300, 50});
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto* gradient = rt->gameObject()->AddComponent<TextGradient>();
    gradient->colorTop = engine::Color(1, 0.5f, 0, 1);
    for (Text* t : {plain, text}) {
        t->SetFontSize(20);
        t->SetText("ab c");
    }
    const auto& verts = text->mesh().vertices();
    const auto& reference = plain->mesh().vertices();
    // "ab c" has three visible glyphs of six vertices each, which makes 18; the space adds none.
    ASSERT_EQ(verts.size(), 18u);
    ASSERT_EQ(reference.size(), verts.size());
    // Only colorTop is set by the test, so green is the bottom colour the component starts with.
    // Both are converted to Color32, the form in which the vertices hold them.
    const engine::Color32 top(gradient->colorTop), bottom(engine::Color::green());
    for (size_t i = 0; i < verts.size(); ++i) {
        // A glyph is two triangles. Vertices 0, 1 and 5 of its six lie on the upper edge, and 2, 3
        // and 4 on the lower one.
        bool isTop = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
        const engine::Color32& want = isTop ? top : bottom;
        EXPECT_EQ(verts[i].color.r, want.r) << i;
        EXPECT_EQ(verts[i].color.g, want.g) << i;
        EXPECT_EQ(verts[i].color.b, want.b) << i;
        EXPECT_EQ(verts[i].position, reference[i].position) << i;
        EXPECT_EQ(verts[i].uv0, reference[i].uv0) << i;
    }
}

TEST_F(TextEffectsTest, SwapToggleShowsOnePictureAndReportsOnlyRealChanges) {
    RectTransform* rt = Rect("switch", nullptr, {100, 50});
    GameObject* on = Rect("on", rt, {10, 10})->gameObject();
    GameObject* off = Rect("off", rt, {10, 10})->gameObject();
    auto* toggle = rt->gameObject()->AddComponent<SwapToggle>();
    toggle->onObj = on;
    toggle->offObj = off;
    std::vector<bool> reported;
    toggle->OnValueChange = [&](bool v) { reported.push_back(v); };
    // The first frame brings the pictures in line with the starting state, which is on, and
    // reports nothing.
    Frame();
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // The toggle is already on, so the callback must stay silent.
    toggle->SetIsOn(true);
    EXPECT_TRUE(reported.empty());
    toggle->SetIsOn(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    engine::PointerEventData press;
    toggle->OnPointerClick(press);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(on->activeSelf());
    // One entry for the SetIsOn(false) and one for the click that flips it back.
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(TextEffectsTest, ShopToggleGroupTurnsOnExactlyTheChosenToggle) {
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped);
        // The second round builds the same strip again, so the objects of the first are dropped
        // beforehand.
        engine::Engine::Reset();
        RectTransform* strip = Rect("dots", nullptr, {300, 30});
        engine::ToggleGroup* group =
            grouped ? strip->gameObject()->AddComponent<engine::ToggleGroup>() : nullptr;
        auto* dots = strip->gameObject()->AddComponent<ShopToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* t = Rect("dot" + std::to_string(i), strip, {20, 20})
                          ->gameObject()
                          ->AddComponent<engine::Toggle>();
            if (group) t->SetGroup(group);
            dots->toggles.push_back(t);
        }
        Frame();
        // The choices go forward, back to the first and then to the last, so a toggle that was on
        // before must go off whichever side of the new one it lies.
        for (int index : {1, 2, 0, 2}) {
            dots->RefreshToggle(index);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(dots->toggles[i]->isOn(), i == index) << index << " " << i;
        }
        if (!grouped) {
            // No toggle has index 5, so all three go off. Only the round without a ToggleGroup
            // asks for this.
            dots->RefreshToggle(5);
            for (auto* t : dots->toggles) EXPECT_FALSE(t->isOn());
        }
    }
}

TEST_F(TextEffectsTest, UIRotateTurnsClockwiseByItsSpeedEachFrame) {
    RectTransform* rt = Rect("spinner", nullptr, {50, 50});
    auto* spin = rt->gameObject()->AddComponent<UIRotate>();
    spin->speed = 2;
    Frames(3, 0.5f);
    // Three frames at speed 2 make 6 degrees, with the half second per frame playing no part;
    // scaled by time, 1.5 s would give only 3.
    EXPECT_LT(engine::Quaternion::Angle(rt->localRotation(), engine::Quaternion::Euler(0, 0, -6)), 1e-3f);
    EXPECT_GT(rt->up().x, 0.0f);  // clockwise on screen
}

TEST_F(TextEffectsTest, BgScalerScalesTheBackgroundUpToCoverTheScreen) {
    struct Case {
        int screenW, screenH;
        float w, h;
        float scale;
    };
    // The scale compares shapes, not pixel sizes. For 1536 by 2048, a screen of the design's shape
    // and that height would be 2048 * 1080 / 1920 = 1152 wide, so the scale is 1536 / 1152. For
    // 1080 by 2340 it is 2340 / 1920 = 1.21875.
    const Case cases[] = {
        {1080, 2340, 1080, 1920, 1.21875f},           // taller than the design
        {1080, 1920, 1080, 1920, 1.0f},               // the design itself
        {1536, 2048, 1080, 1920, 1536.0f / 1152.0f},  // wider
        {720, 1280, 1080, 1920, 1.0f},                // smaller but alike: never scaled down
        {1080, 2340, 0, 0, 1.0f},                     // no size to scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        engine::Screen::SetSize(c.screenW, c.screenH);
        RectTransform* rt = Rect("bg", nullptr, {c.w, c.h});
        rt->gameObject()->AddComponent<BgScaler>();
        Frame();
        EXPECT_FLOAT_EQ(rt->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(rt->localScale().y, c.scale);
        EXPECT_FLOAT_EQ(rt->localScale().z, c.scale);
        engine::Object::Destroy(rt->gameObject());
    }
}

}  // namespace
