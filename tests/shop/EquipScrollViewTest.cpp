// The pager of a few large pages: its first layout, moves by buttons and drags, and the buttons' states.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipScrollView.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

namespace {

// Builds a pager in a 900 by 600 view, with pages of 700 by 500, a strip of toggles and two
// buttons wired to its click handlers, and drives it by calling its methods directly. Make sets
// the fields and then runs two frames, so a test starts from a pager that has already laid itself
// out. Tests then move it, run enough frames for the slide to end, and read back positions,
// scales, toggles and buttons.
class EquipScrollViewTest : public EngineTest {
protected:
    EquipScrollView* Make(int pages) {
        engine::RectTransform* canvas = MakeCanvas();
        engine::RectTransform* view = WindowFactory::AddRect("view", canvas, {900, 600});
        engine::RectTransform* root = WindowFactory::AddRect("root", view, {900, 600});
        for (int i = 0; i < pages; ++i) WindowFactory::AddRect("page" + std::to_string(i), root, {700, 500});
        auto* strip = WindowFactory::AddRect("strip", view, {300, 40})->gameObject()->AddComponent<ShopToggleGroup>();
        for (int i = 0; i < pages; ++i)
            strip->toggles.push_back(
                WindowFactory::AddImage("dot" + std::to_string(i), strip->transform(), {30, 30})
                    ->gameObject()
                    ->AddComponent<engine::Toggle>());
        // The strip starts hidden, so finding it active later proves that the pager switched it
        // on.
        strip->gameObject()->SetActive(false);
        auto* v = view->gameObject()->AddComponent<EquipScrollView>();
        v->root = root;
        v->toggleGroup = strip;
        v->LeftBtn = WindowFactory::AddButton("left", view, {80, 80}, v, [v] { v->OnClickLeft(); });
        v->RightBtn = WindowFactory::AddButton("right", view, {80, 80}, v, [v] { v->OnClickRight(); });
        Frames(2);
        return v;
    }
    static float X(EquipScrollView* v, int i) { return v->transforms[i]->anchoredPosition().x; }
};

TEST_F(EquipScrollViewTest, TheFirstFrameLaysThePagesOutAndFadesTheViewIn) {
    EquipScrollView* v = Make(3);
    ASSERT_EQ(v->transforms.size(), 3u);
    EXPECT_TRUE(v->inited);
    for (int i = 0; i < 3; ++i) {
        // The pages stand 800 apart, at 0, 800 and 1600, which leaves 100 between pages 700 wide.
        EXPECT_FLOAT_EQ(X(v, i), 800.0f * i);
        EXPECT_FLOAT_EQ(v->transforms[i]->anchoredPosition().y, -263.0f);
        EXPECT_FLOAT_EQ(v->transforms[i]->localScale().x, i == 0 ? 1.0f : 0.85f);
    }
    EXPECT_TRUE(v->toggleGroup->gameObject()->activeSelf());
    EXPECT_TRUE(v->toggleGroup->toggles[0]->isOn());
    // Two frames leave the fade unfinished; the 31 that follow must be enough to complete it.
    EXPECT_LT(v->canvasGroup->alpha(), 1.0f);
    Frames(31);
    EXPECT_FLOAT_EQ(v->canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(v->LeftBtn->gameObject()->activeSelf()) << "page 0 has no previous page";
    EXPECT_TRUE(v->RightBtn->gameObject()->activeSelf());
}

TEST_F(EquipScrollViewTest, MovesSlideThePagesAndStopAtEitherEnd) {
    EquipScrollView* v = Make(3);
    v->OnClickLeft();
    EXPECT_FALSE(v->moved) << "no page before the first";
    struct Step {
        int direction, page;
        // Direction -1 goes to the next page and 1 goes back, so the steps run 0, 1, 2, 2, 1; the
        // third asks for a page past the last and must change nothing.
        bool left, right;
    } steps[] = {{-1, 1, true, true}, {-1, 2, true, false}, {-1, 2, true, false}, {1, 1, true, true}};
    for (const Step& s : steps) {
        v->Move(s.direction);
        Frames(20);
        EXPECT_FALSE(v->moved);
        EXPECT_EQ(v->currentIndex, s.page);
        EXPECT_NEAR(X(v, s.page), 0.0f, 0.01f);
        EXPECT_NEAR(v->transforms[s.page]->localScale().x, 1.0f, 1e-4);
        EXPECT_TRUE(v->toggleGroup->toggles[s.page]->isOn());
        EXPECT_EQ(v->LeftBtn->gameObject()->activeSelf(), s.left);
        EXPECT_EQ(v->RightBtn->gameObject()->activeSelf(), s.right);
    }
}

TEST_F(EquipScrollViewTest, ADragOfFivePixelsTurnsOnePageAndAFingerStillAwayTurnsAgainAfterTheMove) {
    EquipScrollView* v = Make(3);
    engine::PointerEventData e;
    e.position = {500, 500};
    v->OnBeginDrag(e);
    e.position = {496, 500};
    v->OnDrag(e);
    EXPECT_EQ(v->currentIndex, 0) << "four pixels";
    e.position = {495, 500};
    v->OnDrag(e);
    EXPECT_EQ(v->currentIndex, 1);
    v->OnDrag(e);
    EXPECT_EQ(v->currentIndex, 1) << "not while the move runs";
    Frames(20);
    // The event still says 495 and no new drag has begun, so the distance is still five pixels
    // from the start at 500 and turns another page once the slide is over.
    v->OnDrag(e);
    EXPECT_EQ(v->currentIndex, 2);
}

}  // namespace
