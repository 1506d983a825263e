/*
 * Runs UI tweens on live objects by stepping the fixture's frames by hand, and checks the values
 * they pass through and end on. Frame count times step is chosen to match the tween's duration, so
 * the closing checks can ask for the target value itself. The last test instead destroys the
 * tweened component partway and checks that the tween dies with it.
 */
#include "engine/tween/UITweens.h"

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class UITweensTest : public EngineTest {};

TEST_F(UITweensTest, FadesColoursAndFillsEndOnTheirValues) {
    RectTransform* rt = UI::CreateObject("tip");
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    auto* image = UI::CreateObject("bar", rt)->gameObject()->AddComponent<Image>();
    auto* text = UI::CreateObject("label", rt)->gameObject()->AddComponent<Text>();
    DOFade(group, 0.0f, 0.3f)->SetEase(Ease::Linear);
    DOFillAmount(image, 0.25f, 0.3f);
    DOColor(image, Color(1, 0, 0, 1), 0.3f);
    Color textColor = text->color();
    DOFade(text, 0.0f, 0.3f)->SetEase(Ease::InSine);
    Frames(9, 1.0f / 60.0f);
    // Nine frames of 1/60 s are 0.15 s, half the duration, so a linear fade from alpha 1 to 0
    // stands at 0.5.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
    Frames(9, 1.0f / 60.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(text->color().a, 0.0f);
    EXPECT_EQ(text->color().r, textColor.r) << "only the alpha changes";
}

TEST_F(UITweensTest, AnchoredPositionAndSizeTweensMoveOneAxisOrBoth) {
    RectTransform* rt = UI::CreateObject("panel");
    rt->SetAnchoredPosition({10, 20});
    rt->SetSizeDelta({90, 176});
    int done = 0;
    DOAnchorPosX(rt, 300.0f, 0.5f)->SetEase(Ease::OutSine)->OnComplete([&] { ++done; });
    DOSizeDelta(rt, Vector2(1020, 176), 0.5f)->SetEase(Ease::OutBack);
    Frames(5, 0.1f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(300, 20));
    EXPECT_EQ(rt->sizeDelta(), Vector2(1020, 176));
    EXPECT_EQ(done, 1);
    // The last argument asks for whole-number positions: 0.4 becomes 0 and 0.6 becomes 1.
    DOAnchorPos(rt, Vector2(0.4f, 0.6f), 0.2f, true);
    Frames(2, 0.1f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 1)) << "snapping rounds";
}

TEST_F(UITweensTest, ShakeAnchorPosStaysInStrengthAndEndsWhereItStarted) {
    Random::InitState(7);
    RectTransform* rt = UI::CreateObject("card");
    rt->SetAnchoredPosition({50, -30});
    // Largest offset seen in any update. The end position alone would look the same if the card
    // had never moved.
    float furthest = 0;
    DOShakeAnchorPos(rt, 0.4f, 25.0f, 18, 360.0f, false, true)->OnUpdate([&] {
        furthest = std::max(furthest, Vector2::Distance(rt->anchoredPosition(), Vector2(50, -30)));
    });
    Frames(40, 0.01f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -30));
    EXPECT_GT(furthest, 5.0f);
    EXPECT_LE(furthest, 25.001f);
}

TEST_F(UITweensTest, ScrollRectPositionTweenScrollsTheContent) {
    RectTransform* canvas = UI::CreateObject("canvas");
    canvas->gameObject()->AddComponent<Canvas>();
    RectTransform* view = UI::CreateObject("scroll", canvas);
    view->SetSizeDelta({400, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = UI::CreateObject("content", view);
    // With anchors and pivot at the view's top-left corner, the content's x is 0 at the left end.
    // It is 1200 wide in a 400 view, so 800 can scroll and position 0.5 puts x at -400.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1200, 400});
    scroll->SetContent(content);
    scroll->SetVertical(false);
    scroll->SetInertia(false);
    DOHorizontalNormalizedPos(scroll, 0.5f, 0.2f)->SetEase(Ease::OutSine);
    Frames(12, 1.0f / 60.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f, 1e-3f);
}

TEST_F(UITweensTest, DestroyedGroupKillsItsFade) {
    RectTransform* rt = UI::CreateObject("window");
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    int completes = 0;
    auto t = DOFade(group, 1.0f, 0.5f)->OnComplete([&] { ++completes; });
    Frame(0.1f);
    Object::Destroy(group);
    // Another full second runs past the 0.5 s duration, so a fade that outlived its group would
    // have completed and raised the count.
    Frames(10, 0.1f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completes, 0);
}

}  // namespace
