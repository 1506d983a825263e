#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

// A full-screen 1080 x 1920 canvas (factor 1).
// Colours the top three vertices of every glyph run red and the bottom three blue.
class TwoToneEffect : public BaseMeshEffect {
public:
    // Flattens the mesh to six vertices per glyph in the order TL, TR, BR, BR, BL, TL, so numbers
    // 0, 1 and 5 of each six are the top corners.
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> verts;
        vh.GetUIVertexStream(verts);
        for (size_t i = 0; i < verts.size(); ++i) {
            int k = static_cast<int>(i % 6);
            verts[i].color = (k == 0 || k == 1 || k == 5) ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255);
        }
        // Without this the recoloured triangles would be added to the old ones and each glyph
        // would be in the mesh twice.
        vh.Clear();
        vh.AddUIVertexTriangleStream(verts);
    }
};

}  // namespace

class UiGraphicTest : public EngineTest {};

TEST_F(UiGraphicTest, TextPreferredWidthIgnoresRichTextTags) {
    struct Case {
        const char* text;
        bool rich;
        float width;
    };
    // At size 20 a letter is 10 wide, so two CJK glyphs and a letter give 20 + 20 + 10 = 50, and
    // the literal "<b>x</b>" gives 8 x 10 = 80. In the third row the size tag does not widen the
    // b, so the width stays 20.
    const Case cases[] = {
        {"abc", true, 30},
        {"<color=#ff0000>ab</color>c", true, 30},
        {"<color=red><b>a</b></color><size=40>b</size>", true, 20},
        {"\xE4\xBD\xA0\xE5\xA5\xBD"
         "a",
         true, 50},                 // two CJK glyphs and a letter
        {"a\nbbbb\ncc", true, 40},  // the widest line
        {"<foo>", true, 50},        // not a tag: literal
        {"<b>x</b>", false, 80},    // rich text off: literal
        {"_", true, 10},
    };
    Text* text = MakeWidget<Text>("t", MakeCanvas());
    text->SetFontSize(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->SetSupportRichText(c.rich);
        text->SetText(c.text);
        EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
    }
    EXPECT_EQ(Text::StripRichText("<color=#00ff00ff>Win</color> <b>3</b>"), "Win 3");
}

TEST_F(UiGraphicTest, TextPreferredHeightWrapsAtTheRectWidth) {
    Text* text = MakeWidget<Text>("t", MakeCanvas(), {45, 100});
    text->SetFontSize(10);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 0.0f);
    // Letters are 5 wide at size 10, so "aaaa bbbb" takes 9 x 5 = 45 and just fits the rect;
    // "cccc" goes to a second line.
    text->SetText("aaaa bbbb cccc");
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 11.5f);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 11.5f);
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // Twelve letters need 60, so nine stay on the first line and three move to the second.
    text->SetText("abcdefghijkl");  // one word wider than the rect breaks between glyphs
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 11.5f);
    // The empty middle line counts too: three lines, each 11.5 x 2 = 23 high.
    text->SetText("a\n\nb");
    text->SetLineSpacing(2.0f);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 3 * 23.0f);
}

TEST_F(UiGraphicTest, ContentSizeFitterTakesThePreferredSize) {
    RectTransform* canvas = MakeCanvas();
    Text* text = MakeWidget<Text>("t", canvas, {100, 10});
    text->SetFontSize(20);
    auto* fitter = text->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Each word fills the width exactly, so the text breaks at the space into two lines of 23, 46
    // in all. The width has no fit mode yet and stays at 100.
    text->SetText("aaaaaaaaaa aaaaaaaaaa");  // two lines of 100
    LayoutRebuilder::ForceRebuildLayoutImmediate(text->rectTransform());
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 46.0f);
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 100.0f);

    // A frame's canvas update refits without being asked.
    text->SetText("a");
    Frame();
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 23.0f);

    // A layout element outranks the text.
    auto* element = text->gameObject()->AddComponent<LayoutElement>();
    // Only the height is set on the element; the width it leaves unset still comes from the text,
    // one letter of 10.
    element->SetPreferredHeight(70);
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frame();
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 70.0f);
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 10.0f);  // width still from the text
}

TEST_F(UiGraphicTest, TextMeshHasSixVerticesPerVisibleGlyphForMeshEffects) {
    Text* text = MakeWidget<Text>("t", MakeCanvas(), {200, 50});
    text->SetFontSize(20);
    text->SetColor(Color::white());
    // The space makes no vertices, so the two visible glyphs give 12, but it still pushes the b to
    // 20 from the left edge.
    text->SetText("a <color=#00FF00>b</color>");
    const VertexHelper& vh = text->mesh();
    ASSERT_EQ(vh.currentVertCount(), 12);
    // Held by value, so the effects added later leave it alone and its positions can be compared
    // with the toned mesh.
    auto stream = vh.GetUIVertexStream();
    ASSERT_EQ(stream.size(), 12u);
    // First glyph at the top-left of the rect: TL, TR, BR, BR, BL, TL.
    Rect r = text->rectTransform()->rect();
    EXPECT_FLOAT_EQ(stream[0].position.x, r.xMin());
    EXPECT_FLOAT_EQ(stream[1].position.x, r.xMin() + 10);
    EXPECT_GT(stream[0].position.y, stream[2].position.y);
    EXPECT_EQ(stream[2].position, stream[3].position);
    EXPECT_EQ(stream[0].position, stream[5].position);
    EXPECT_EQ(stream[4].position.x, stream[0].position.x);
    EXPECT_EQ(stream[0].color, Color32(255, 255, 255, 255));
    EXPECT_EQ(stream[6].color, Color32(0, 255, 0, 255));   // the tagged glyph
    EXPECT_FLOAT_EQ(stream[6].position.x, r.xMin() + 20);  // after "a "

    text->gameObject()->AddComponent<TwoToneEffect>();
    auto toned = text->mesh().GetUIVertexStream();
    ASSERT_EQ(toned.size(), 12u);
    for (int i : {0, 1, 5, 6, 7, 11}) EXPECT_EQ(toned[i].color, Color32(255, 0, 0, 255));
    for (int i : {2, 3, 4, 8, 9, 10}) EXPECT_EQ(toned[i].color, Color32(0, 0, 255, 255));
    EXPECT_EQ(toned[1].position, stream[1].position);

    auto* outline = text->gameObject()->AddComponent<Outline>();
    // The outline adds four copies to the original: 12 x 5 = 60.
    EXPECT_EQ(text->mesh().GetUIVertexStream().size(), 60u);
    outline->SetEnabled(false);
    EXPECT_EQ(text->mesh().GetUIVertexStream().size(), 12u);
}

TEST_F(UiGraphicTest, ShadowPutsOffsetCopiesUnderTheOriginal) {
    Image* image = MakeWidget<Image>("i", MakeCanvas(), {10, 10});
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectDistance({2, -3});
    auto verts = image->mesh().GetUIVertexStream();
    // One quad is six vertices. The shadow's six come first, so the image's own six draw over
    // them.
    ASSERT_EQ(verts.size(), 12u);
    EXPECT_FLOAT_EQ(verts[0].position.x, verts[6].position.x + 2);
    EXPECT_FLOAT_EQ(verts[0].position.y, verts[6].position.y - 3);
    EXPECT_EQ(verts[0].color, Color32(0, 0, 0, 128));
    EXPECT_EQ(verts[6].color, Color32(255, 255, 255, 255));
}

TEST_F(UiGraphicTest, ImageNativeSizeFillAndAspect) {
    Image* image = MakeWidget<Image>("i", MakeCanvas(), {300, 100});
    image->SetNativeSize();  // no sprite: unchanged
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(300, 100));
    image->SetSprite(std::make_shared<Sprite>("icon/801", "icons", Rect(0, 0, 64, 32)));
    image->SetPreserveAspect(true);
    // The sprite is 2:1 and the height of 100 is the limit in a 300 x 100 rect, so it draws 200 x
    // 100, centred.
    EXPECT_EQ(image->DrawnRect(), Rect(-100, -50, 200, 100));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));
    EXPECT_FLOAT_EQ(image->preferredWidth(), 64);

    image->SetPreserveAspect(false);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(Image::Right);
    image->SetFillAmount(0.25f);
    // The rect is now 64 x 32 about its centre, with x from -32 to 32. A quarter filled from the
    // right is the last 16, starting at 32 - 16 = 16.
    EXPECT_EQ(image->DrawnRect(), Rect(16, -16, 16, 32));
    // An amount below the range is clamped to 0, and a zero fill produces no vertices at all.
    image->SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->mesh().currentVertCount(), 0);
}

TEST_F(UiGraphicTest, MaterialCarriesShaderAndFloatProperties) {
    auto gray = std::make_shared<Material>("UI/Gray");
    EXPECT_EQ(gray->shader()->name(), "UI/Gray");
    EXPECT_FLOAT_EQ(gray->GetFloat("_UseUIGrayScale"), 0.0f);
    gray->SetFloat("_UseUIGrayScale", 1);
    // The copy holds its own property values: writing 0 to it leaves the 1 in the source.
    Material copy(*gray);
    copy.SetFloat("_UseUIGrayScale", 0);
    EXPECT_FLOAT_EQ(gray->GetFloat("_UseUIGrayScale"), 1.0f);
    EXPECT_TRUE(gray->HasProperty("_UseUIGrayScale"));
    Image* image = MakeWidget<Image>("i", MakeCanvas());
    image->SetMaterial(gray);
    EXPECT_EQ(UI::BuildScreenDrawList().at(0).material, gray);
}

TEST_F(UiGraphicTest, DrawListIsDepthFirstAndRecordsGroupsAndClips) {
    RectTransform* canvas = MakeCanvas();
    Image* bg = MakeWidget<Image>("bg", canvas, {1080, 1920});
    Image* panel = MakeWidget<Image>("panel", bg->transform(), {400, 400});
    // Hiding the mask's graphic keeps the panel in the list, marked not visible, and it still
    // clips its children.
    panel->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* row = MakeWidget<Image>("row", panel->transform(), {600, 100});
    MakeWidget<RectMask2D>("viewport", panel->transform(), {200, 800});
    Image* cell = MakeWidget<Image>("cell", GameObject::Find("viewport")->transform(), {50, 50});
    Image* hidden = MakeWidget<Image>("hidden", canvas);
    // An inactive object or a disabled graphic drops out of the list, while one faded to alpha 0
    // stays in it as not visible.
    hidden->gameObject()->SetActive(false);
    Image* off = MakeWidget<Image>("off", canvas);
    off->SetEnabled(false);
    Image* faded = MakeWidget<Image>("faded", canvas);
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    Text* label = MakeWidget<Text>("label", canvas);

    auto list = UI::BuildScreenDrawList();
    std::vector<std::string> names;
    for (auto& item : list) names.push_back(item.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bg", "panel", "row", "cell", "faded", "label"}));
    EXPECT_FALSE(list[1].visible);  // mask graphic hidden
    EXPECT_FALSE(list[1].hasClip);  // a mask does not clip itself
    ASSERT_TRUE(list[2].hasClip);
    // The 400 square is centred on the screen at (540, 960), so it starts at 540 - 200 = 340 and
    // 960 - 200 = 760. The row's screen rect is not cut by the clip and keeps its full 600.
    EXPECT_EQ(list[2].clipRect, Rect(340, 760, 400, 400));
    EXPECT_EQ(list[2].screenRect, Rect(240, 910, 600, 100));
    ASSERT_TRUE(list[3].hasClip);
    // The viewport spans x 440 to 640 and y 560 to 1360; the panel limits y to 760 to 1160,
    // leaving 200 x 400.
    EXPECT_EQ(list[3].clipRect, Rect(440, 760, 200, 400));  // mask and rect mask intersected
    EXPECT_FALSE(list[4].visible);
    EXPECT_FLOAT_EQ(list[4].color.a, 0.0f);
    EXPECT_TRUE(list[5].visible);
    EXPECT_EQ(list[5].graphic, label);
    EXPECT_EQ(list[0].graphic, bg);
    EXPECT_EQ(list[3].graphic, cell);
    EXPECT_EQ(list[2].graphic, row);
}

TEST_F(UiGraphicTest, CanvasesDrawBySortingOrderAndNestedOverrides) {
    RectTransform* top = MakeCanvas("top");
    top->gameObject()->GetComponent<Canvas>()->SetSortingOrder(10);
    MakeWidget<Image>("onTop", top);
    RectTransform* base = MakeCanvas("base");
    MakeWidget<Image>("under", base);
    RectTransform* pop = UI::CreateObject("pop", base);
    auto* nested = pop->gameObject()->AddComponent<Canvas>();
    // With the override on, the nested canvas leaves its parent's sequence and sorts by its own
    // order, where 20 puts it above the 10 of the top canvas.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(20);
    MakeWidget<Image>("popped", pop);
    MakeWidget<Image>("after", base);

    std::vector<std::string> names;
    for (auto& item : UI::BuildScreenDrawList()) names.push_back(item.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"under", "after", "onTop", "popped"}));
    // With the override off the 20 is ignored, and the image draws at its place in the hierarchy,
    // between "under" and "after".
    nested->SetOverrideSorting(false);
    names.clear();
    for (auto& item : UI::BuildScreenDrawList()) names.push_back(item.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"under", "popped", "after", "onTop"}));
}
