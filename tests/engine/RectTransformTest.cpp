/*
 * Checks the layout arithmetic of RectTransform and the canvas scaling built on top of it. Tests
 * create objects with UI::CreateObject, set anchors, pivot, offsets or size, and compare the
 * resulting rects, positions and world corners with values worked out by hand. No frame is run in
 * between, so a getter must reflect changes made just before it, including changes to a parent
 * further up. The later tests add a Canvas and a CanvasScaler and go on to screen pixels, where
 * the screen size is shared global state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// The tolerance is absolute and per component; the scaled canvas checks pass a looser one because
// their coordinates run into the thousands.
void ExpectNear2(const Vector2& a, const Vector2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
void ExpectNear3(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 400 x 200 parent centred on its pivot at the world origin.
RectTransform* MakeParent() {
    // With the pivot in the middle, the edges lie at x -200 and 200 and y -100 and 100. The
    // expected numbers in the tests below start from these.
    RectTransform* p = UI::CreateObject("parent");
    p->SetSizeDelta({400, 200});
    p->SetPosition({0, 0, 0});
    return p;
}
}  // namespace

class RectTransformTest : public EngineTest {};

// Size is the size delta plus the anchor span times the parent's size, and the rect starts at
// minus pivot times size. The local position is the anchored position added to a point between the
// anchors, chosen by the pivot. For the top bar: width 0 + 1 * 400 = 400, rect x -0.5 * 400 =
// -200, and local y 100 - 10 = 90. For the blended pivot: local x -200 + 0.25 * 400 = -100.
TEST_F(RectTransformTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;
        Vector2 local;
    };
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}, {-200, -100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -90, 380, 180},
         {0, 0}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {-200, -80, 400, 80}, {0, 90}},
        {"right edge", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {50, 50}, {-50, -25, 50, 50}, {195, 0}},
        {"stretch pivot blends anchors",
         {0, 0},
         {1, 0},
         {0.25f, 0},
         {0, 0},
         {0, 30},
         {-100, 0, 400, 30},
         {-100, -100}},
    };
    RectTransform* parent = MakeParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* r = UI::CreateObject("child", parent);
        r->SetAnchorMin(c.anchorMin);
        r->SetAnchorMax(c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        EXPECT_EQ(r->rect(), c.rect);
        ExpectNear2(r->localPosition().ToVector2(), c.local);
        ExpectNear2(r->anchoredPosition(), c.anchored);
        // World corners agree with the rect placed at the local position.
        auto corners = r->GetWorldCorners();
        // Adding local position and rect is enough because the parent sits at the origin without
        // rotation or scale. Corner 0 is the bottom left and corner 2 the top right.
        ExpectNear3(corners[0], {c.local.x + c.rect.xMin(), c.local.y + c.rect.yMin(), 0});
        ExpectNear3(corners[2], {c.local.x + c.rect.xMax(), c.local.y + c.rect.yMax(), 0});
    }
}

TEST_F(RectTransformTest, OffsetsAndStretchHelpers) {
    RectTransform* parent = MakeParent();
    RectTransform* r = UI::CreateObject("child", parent);
    r->StretchToParent();
    EXPECT_EQ(r->rect(), Rect(-200, -100, 400, 200));
    // Offsets are measured from the anchors, here the parent's corners. The size becomes 400 - 10
    // - 30 = 360 by 200 - 20 - 40 = 140. The size delta is offsetMax minus offsetMin, (-40, -60),
    // and with a centred pivot the anchored position is their midpoint, (-10, -10).
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    EXPECT_EQ(r->rect().size(), Vector2(360, 140));
    ExpectNear2(r->offsetMin(), {10, 20});
    ExpectNear2(r->offsetMax(), {-30, -40});
    ExpectNear2(r->sizeDelta(), {-40, -60});
    ExpectNear2(r->anchoredPosition(), {-10, -10});
    auto corners = r->GetWorldCorners();
    ExpectNear3(corners[0], {-190, -80, 0});
    ExpectNear3(corners[2], {170, 60, 0});

    // The rect is still stretched across 400, so a width of 100 corresponds to a size delta of 100
    // - 400 = -300.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r->rect().width, 100);
    r->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
    EXPECT_FLOAT_EQ(r->rect().height, 30);
    EXPECT_FLOAT_EQ(r->GetWorldCorners()[1].y, 95);  // top edge 5 below the parent's top
}

TEST_F(RectTransformTest, ResizingAParentReplacesItsChildrenAndGrandchildren) {
    RectTransform* parent = MakeParent();
    RectTransform* corner = UI::CreateObject("corner", parent);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = UI::CreateObject("fill", parent);
    fill->StretchToParent();
    RectTransform* inner = UI::CreateObject("inner", fill);
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0, 0});
    inner->SetAnchoredPosition({5, 5});

    // The corner child keeps its anchored position while its local one moves with the parent's
    // corner: 300 - 10 = 290 and 150 - 10 = 140. The grandchild follows through the stretched
    // rect, whose lower left is now (-300, -150), giving (-295, -145).
    parent->SetSizeDelta({600, 300});
    ExpectNear2(corner->anchoredPosition(), {-10, -10});
    ExpectNear2(corner->localPosition().ToVector2(), {290, 140});
    EXPECT_EQ(fill->rect().size(), Vector2(600, 300));
    ExpectNear2(inner->localPosition().ToVector2(), {-295, -145});

    // Moving the pivot shifts the rect around the anchored position.
    parent->SetPivot({0, 0});
    // The parent's anchored position is still the origin, so with the pivot at its lower left that
    // corner lands on the origin and the grandchild at (5, 5).
    ExpectNear3(parent->GetWorldCorners()[0], {0, 0, 0});
    ExpectNear3(inner->position(), {5, 5, 0});
}

TEST_F(RectTransformTest, KeptRectsFollowEveryChangeAboveThemWhateverWasAskedBetween) {
    RectTransform* top = MakeParent();
    RectTransform* middle = UI::CreateObject("middle", top);
    middle->StretchToParent();
    RectTransform* leaf = UI::CreateObject("leaf", middle);
    leaf->StretchToParent();
    leaf->SetOffsetMin({10, 10});
    RectTransform* other = UI::CreateObject("other", top);
    other->SetSizeDelta({50, 50});
    // Reading the size here matters beyond the check itself: it gives the leaf a computed rect
    // that the changes below must invalidate.
    EXPECT_EQ(leaf->rect().size(), Vector2(390, 190));

    // Only the rect between asked after a change, then a second change: the leaf follows both.
    top->SetSizeDelta({600, 300});
    EXPECT_EQ(middle->rect().size(), Vector2(600, 300));
    // The leaf was not asked after the first resize, so the second one reaches it while its rect
    // is already out of date. It must still come out as 800 - 10 by 400 - 10.
    top->SetSizeDelta({800, 400});
    EXPECT_EQ(leaf->rect().size(), Vector2(790, 390));
    EXPECT_EQ(other->rect().size(), Vector2(50, 50));

    // A change below leaves what is above and beside it as it was.
    middle->SetOffsetMax({-100, 0});
    // The middle rect is now 800 - 100 = 700 wide, and the leaf takes its margin of 10 from that.
    EXPECT_EQ(leaf->rect().size(), Vector2(690, 390));
    EXPECT_EQ(top->rect().size(), Vector2(800, 400));
    EXPECT_EQ(other->rect().size(), Vector2(50, 50));

    // Moved under another parent, with the layout kept, the subtree takes the new parent's size; the old
    // parent changing no longer moves it, the new one does.
    RectTransform* second = UI::CreateObject("second");
    second->SetSizeDelta({100, 100});
    // Asked again just before the move, so that a current rect exists which the new parent has to
    // make stale.
    EXPECT_EQ(leaf->rect().size(), Vector2(690, 390));
    middle->SetParent(second, false);
    // Sizes are not clamped at zero: the middle rect is 100 - 100 = 0 wide, so the leaf gets 0 -
    // 10 = -10.
    EXPECT_EQ(leaf->rect().size(), Vector2(-10, 90));
    top->SetSizeDelta({10, 10});
    EXPECT_EQ(leaf->rect().size(), Vector2(-10, 90));
    second->SetSizeDelta({300, 200});
    // 300 - 100 - 10 = 190 wide and 200 - 10 = 190 high, with all the margins kept through the
    // move.
    EXPECT_EQ(leaf->rect().size(), Vector2(190, 190));

    // Under a plain transform, a stretched rect has nothing to stretch over, wherever that transform sits.
    GameObject* plain = GameObject::Create("plain");
    plain->transform()->SetParent(second, false);
    middle->SetParent(plain->transform(), false);
    // The parent size counts as zero, leaving just the margins: -100 - 10 = -110 and 0 - 10 = -10.
    // Resizing the rect above the plain transform must not get through it.
    EXPECT_EQ(leaf->rect().size(), Vector2(-110, -10));
    second->SetSizeDelta({500, 500});
    EXPECT_EQ(leaf->rect().size(), Vector2(-110, -10));
}

// A rect anchored to a point does not follow its parent's size, but its place and what stretches below it
// still follow every change: of the parent's size, of its own anchors turned into a stretch, of its size.
TEST_F(RectTransformTest, RectsBelowAPointAnchoredChildFollowWhatTheyDependOn) {
    RectTransform* top = MakeParent();
    RectTransform* corner = UI::CreateObject("corner", top);
    corner->SetAnchorMin({0, 0});
    corner->SetAnchorMax({0, 0});
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({60, 30});
    RectTransform* fill = UI::CreateObject("fill", corner);
    fill->StretchToParent();
    fill->SetOffsetMin({10, 0});
    // The left margin of 10 comes off the corner's fixed width: 100 - 10 = 90.
    EXPECT_EQ(fill->rect().size(), Vector2(90, 50));

    top->SetSizeDelta({800, 400});
    EXPECT_EQ(corner->rect().size(), Vector2(100, 50));
    EXPECT_EQ(fill->rect().size(), Vector2(90, 50));
    // The parent's lower left moved to (-400, -200), so the corner sits at -400 + 60 and -200 +
    // 30. The fill's centre lies another 5 to the right because its margin is on the left side
    // alone.
    ExpectNear3(corner->position(), {-340, -170, 0});
    ExpectNear3(fill->position(), {-335, -170, 0});

    corner->SetSizeDelta({200, 80});
    EXPECT_EQ(fill->rect().size(), Vector2(190, 80));
    // From here the corner depends on its parent's width: 200 + 0.5 * 800 = 600. The parent's
    // later change to 400 therefore gives 200 + 200 = 400, and 390 for the fill, although earlier
    // resizes left both sizes alone.
    corner->SetAnchorMax({0.5f, 0});
    EXPECT_EQ(corner->rect().size(), Vector2(600, 80));
    EXPECT_EQ(fill->rect().size(), Vector2(590, 80));
    top->SetSizeDelta({400, 400});
    EXPECT_EQ(fill->rect().size(), Vector2(390, 80));
}

TEST_F(RectTransformTest, LocalPositionWritesMoveTheAnchoredPosition) {
    RectTransform* parent = MakeParent();
    RectTransform* r = UI::CreateObject("child", parent);
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetAnchoredPosition({50, 50});
    ExpectNear3(r->position(), {-150, -50, 0});

    // The anchored position is worked backwards from the anchor at (-200, -100): -100 + 200 = 100
    // and -60 + 100 = 40. The depth of 3 plays no part in it.
    r->SetLocalPosition({-100, -60, 3});
    ExpectNear2(r->anchoredPosition(), {100, 40});
    r->SetPosition({0, 0, 0});
    ExpectNear2(r->anchoredPosition(), {200, 100});
    parent->SetSizeDelta({200, 100});  // the anchored position survives a parent resize
    ExpectNear2(r->anchoredPosition(), {200, 100});
    // The anchor corner moved to (-100, -50), so the unchanged anchored position now means the
    // world point (100, 50).
    ExpectNear3(r->position(), {100, 50, 0});
}

TEST_F(RectTransformTest, ReparentingKeepsTheLayoutOrTheWorldRectAsAsked) {
    RectTransform* a = MakeParent();
    RectTransform* b = UI::CreateObject("b");
    b->SetSizeDelta({100, 100});
    b->SetPosition({1000, 0, 0});

    RectTransform* kept = UI::CreateObject("kept", a);
    kept->StretchToParent();
    // With false the layout values are kept, so the world rect changes to whatever they give under
    // b.
    kept->SetParent(b, false);
    EXPECT_EQ(kept->rect().size(), Vector2(100, 100));  // still stretched, now over b
    ExpectNear3(kept->position(), {1000, 0, 0});

    RectTransform* world = UI::CreateObject("world", a);
    world->StretchToParent();
    auto before = world->GetWorldCorners();
    // With true the world rect is kept, so the layout values must absorb the difference: over b's
    // width of 100, staying 400 wide takes a size delta of 300. When b grows to 200, that makes
    // 200 + 300 = 500.
    world->SetParent(b, true);
    auto after = world->GetWorldCorners();
    for (int i = 0; i < 4; ++i) ExpectNear3(after[i], before[i]);
    b->SetSizeDelta({200, 100});  // still anchored to b's corners
    EXPECT_FLOAT_EQ(world->rect().width, 500);
}

TEST_F(RectTransformTest, CanvasScalerFactorForScreensAndMatchValues) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The factors compare the screen with 1080 x 1920. Match 0 takes the width ratio, 1440 / 1080
    // = 1.3333; match 1 the height ratio, 2340 / 1920 = 1.21875; 0.5 gives the geometric mean of
    // the two, not the average. Expand picks the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {1080, 1920, M::MatchWidthOrHeight, 0.0f, 1.0f},
        {1440, 2560, M::MatchWidthOrHeight, 0.0f, 1.3333333f},
        {1080, 2340, M::MatchWidthOrHeight, 0.0f, 1.0f},
        {1080, 2340, M::MatchWidthOrHeight, 1.0f, 1.21875f},
        {1536, 2048, M::MatchWidthOrHeight, 1.0f, 1.0666667f},
        {1536, 2048, M::MatchWidthOrHeight, 0.0f, 1.4222222f},
        {1536, 2048, M::MatchWidthOrHeight, 0.5f, std::sqrt(1.4222222f * 1.0666667f)},
        {1536, 2048, M::Expand, 0.0f, 1.0666667f},
        {1536, 2048, M::Shrink, 0.0f, 1.4222222f},
    };
    RectTransform* root = UI::CreateObject("uiroot");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        scaler->SetScreenMatchMode(c.mode);
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The root is measured in canvas units, so its size is the screen size divided by the
        // factor: 1440 / 1.3333 = 1080.
        EXPECT_NEAR(root->rect().width, c.w / c.factor, 0.05f);
        EXPECT_NEAR(root->rect().height, c.h / c.factor, 0.05f);
        // The canvas covers the screen exactly: world space is screen pixels.
        auto corners = root->GetWorldCorners();
        ExpectNear3(corners[0], {0, 0, 0}, 0.05f);
        ExpectNear3(corners[2], {float(c.w), float(c.h), 0}, 0.05f);
    }
    // Without the scaler one canvas unit is one pixel, so the root takes the 1536 pixel width left
    // by the last case.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(root->rect().width, 1536);
}

TEST_F(RectTransformTest, ScreenSizeAndResolution) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetSize(1440, 2560);
    // SetResolution changes the size reported by width() but not the current resolution, which
    // keeps what SetSize gave. The odd 1081 tells it apart from the default 1080.
    Screen::SetResolution(1081, 1920, true);
    EXPECT_EQ(Screen::width(), 1081);
    EXPECT_EQ(Screen::currentResolution().width, 1440);
    EXPECT_EQ(Screen::currentResolution().height, 2560);
    // The reset must restore both the size and the resolution, or later tests would inherit this
    // one's screen.
    Engine::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::currentResolution().height, 1920);
}

TEST_F(RectTransformTest, ScreenPointConversionsThroughAScaledCanvas) {
    Screen::SetSize(2160, 3840);  // factor 2 with the default scaler
    RectTransform* root = UI::CreateObject("canvas");
    root->gameObject()->AddComponent<Canvas>();
    root->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* box = UI::CreateObject("box", root);
    box->SetSizeDelta({200, 100});
    // In pixels the box is centred at 1080 + 2 * 100 = 1280 by 1920 and is 400 x 200, so it spans
    // x 1080 to 1480 and y 1820 to 2020. The points below lie at its centre and corners or one
    // pixel beside an edge.
    box->SetAnchoredPosition({100, 0});

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {1280, 1920}, nullptr, local));
    ExpectNear2(local, {0, 0});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {1080, 2020}, nullptr, local));
    // Local results are in canvas units from the pivot: (1080 - 1280) / 2 = -100 and (2020 - 1920)
    // / 2 = 50.
    ExpectNear2(local, {-100, 50});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {1081, 1821}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {1079, 1920}));
    ExpectNear2(RectTransformUtility::WorldToScreenPoint(nullptr, box->GetWorldCorners()[2]), {1480, 2020});

    box->SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 tall on screen
    // In screen pixels the turned box covers x 1180 to 1380 and y 1720 to 2120. The first point
    // was above the unturned box and the second was inside it, so both answers depend on the
    // rotation.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(box, {1280, 2100}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {1400, 1920}));
    box->SetLocalScale({0, 0, 0});
    // A zero scale flattens the box to a point and cannot be inverted, so the conversion has to
    // report failure, and no screen point counts as inside.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {1280, 1920}, nullptr, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(box, {1280, 1920}));
}
