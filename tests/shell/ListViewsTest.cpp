/*
 * Drives four scrolling widgets through simulated frames and checks their layout, indices and
 * callbacks: UIPageView, MyScrollView, LoopList and LongText. Each fixture builds its widget from
 * plain rects and templates and records callbacks in members the tests compare. Frame() and
 * Frames(n) from WidgetTest advance time, and much of what is checked, such as snapping, cell
 * creation, recycling and block building, happens only then. Widget fields are read directly, so
 * these tests also fix the meaning of the indices and sizes the widgets keep.
 */
#include <any>
#include <cmath>
#include <fstream>
#include <map>

#include "engine/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/LongText.h"
#include "shell/LoopList.h"
#include "shell/MessageDefine.h"
#include "shell/MyScrollView.h"
#include "shell/UIPageView.h"
#include "shell/WidgetTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// ---------------------------------------------------------------- UIPageView

class UIPageViewTest : public WidgetTest {
protected:
    // Pages are centred in the view, so the first page's middle lies at half of this width, 500.
    static constexpr float kViewWidth = 1000.0f;
    RectTransform* content = nullptr;
    // Page numbers passed to OnCurrentChange, oldest first, including the one announced while the
    // view wakes.
    std::vector<int> changes;

    // A 1000-wide view over `children` pages of `pageWidth`; `beforeWake` runs while the view sleeps.
    UIPageView* MakeView(int children, int realPages, float pageWidth, bool withTemplate = true,
                         std::function<void(UIPageView*)> beforeWake = {}) {
        RectTransform* viewRect = Rect("pageview", nullptr, {kViewWidth, 500});
        // Kept inactive until content, template and callback are set, because the layout runs when
        // the view becomes active. With an active object the component could wake before its
        // fields are filled.
        viewRect->gameObject()->SetActive(false);
        content = Rect("content", viewRect, {kViewWidth, 500});
        // Anchors and pivot sit at the left edge, so an anchored x of 0 shows the first page and
        // page positions count from the left.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        auto page = RectTemplate("page", {pageWidth, 400});
        for (int i = 0; i < children; ++i) {
            auto* p = static_cast<RectTransform*>(engine::Instantiate(*page, content)->transform());
            p->SetAnchorMin({0, 0.5f});
            p->SetAnchorMax({0, 0.5f});
        }
        auto* view = viewRect->gameObject()->AddComponent<UIPageView>();
        view->SetContent(content);
        view->SetVertical(false);
        if (withTemplate) view->prefab = page;
        view->realInstancePageNum = realPages;
        view->OnCurrentChange = [this](int i) { changes.push_back(i); };
        // The last chance to call the view before its layout exists; a page chosen here has no
        // positions to aim at yet.
        if (beforeWake) beforeWake(view);
        viewRect->gameObject()->SetActive(true);
        return view;
    }
    // Plays a whole drag without moving the pointer. The velocity is set between the two calls, as
    // OnEndDrag chooses the landing page from it.
    static void Flick(UIPageView* view, float velocity) {
        engine::PointerEventData e;
        view->OnBeginDrag(e);
        EXPECT_TRUE(view->isDrag);
        view->SetVelocity({velocity, 0});
        view->OnEndDrag(e);
        EXPECT_FALSE(view->isDrag);
    }
};

// Pages are 350 wide with a gap of 100, so their centres are 450 apart, starting at 500. The
// content is the view's width plus four steps: 1000 + 4 * 450 = 2800. Page i of n scrolls to i /
// (n - 1), hence quarters for five pages. The page count passed in, 3, is replaced by the number
// of children found.
TEST_F(UIPageViewTest, LaysOutPagesAndTheirPositionsWhenCreated) {
    UIPageView* view = MakeView(5, 3, 350);
    ASSERT_EQ(view->pages.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(view->pages[i]->anchoredPosition().x, 500.0f + 450.0f * i);
    EXPECT_EQ(view->realInstancePageNum, 5);
    EXPECT_EQ(view->pagesPos, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(content->rect().width, 2800.0f);
    EXPECT_TRUE(view->inited);
    EXPECT_EQ(changes, std::vector<int>{0});
}

// The early choice must survive the layout: the view starts at page 2 without a glide, and page 0
// is not announced first.
TEST_F(UIPageViewTest, APageChosenBeforeTheLayoutBecomesTheTarget) {
    UIPageView* view = MakeView(3, 0, 400, true, [](UIPageView* v) { v->SetCurrentPage(2); });
    EXPECT_EQ(view->currentPageIndex, 2);
    EXPECT_EQ(view->prePageIndex, 2);
    EXPECT_FLOAT_EQ(view->targethorizontal, 1.0f);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(UIPageViewTest, SetCurrentPageClampsAndAnnouncesOnlyChanges) {
    UIPageView* view = MakeView(5, 0, 350);
    auto& sent = Record(MessageDefine::Msg_EquipSwitch);
    // Removes the announcement of page 0 made during waking, so that the total at the end covers
    // the steps alone.
    changes.clear();
    struct Step {
        int asked, current;
        bool announced;
    };
    // Out-of-range requests are clamped to the first or last page: -3 gives 0 and 99 gives 4.
    // Asking for the current page again, even after clamping, sends neither the message nor the
    // callback.
    const Step steps[] = {{2, 2, true}, {2, 2, false}, {-3, 0, true}, {99, 4, true}, {4, 4, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.asked);
        size_t before = sent.size();
        view->SetCurrentPage(s.asked);
        EXPECT_EQ(view->currentPageIndex, s.current);
        EXPECT_FLOAT_EQ(view->targethorizontal, view->pagesPos[s.current]);
        ASSERT_EQ(sent.size(), before + (s.announced ? 1 : 0));
        if (s.announced) {
            EXPECT_EQ(std::any_cast<int>(sent.back()), s.current);
            EXPECT_EQ(changes.back(), s.current);
        }
    }
    EXPECT_EQ(changes.size(), 3u);
}

// Page 3 of five lies at 3 / 4 = 0.75. The position may not step back or pass the target in any
// frame, apart from a small float tolerance, and has to arrive within 240 frames.
TEST_F(UIPageViewTest, SnapApproachesTheTargetPageWithoutOvershooting) {
    UIPageView* view = MakeView(5, 0, 350);
    view->SetCurrentPage(3);
    float previous = view->horizontalNormalizedPosition();
    for (int i = 0; i < 240; ++i) {
        Frame();
        float now = view->horizontalNormalizedPosition();
        ASSERT_GE(now, previous - 1e-6f);
        ASSERT_LE(now, 0.75f + 1e-4f);
        previous = now;
    }
    EXPECT_NEAR(previous, 0.75f, 1e-3f);
}

TEST_F(UIPageViewTest, AFlickLandsOnThePageNearestItsProjectedGlide) {
    struct Case {
        float velocity;
        int from, landing;
        float smooth;
    };
    // A positive velocity leads to earlier pages. The speed is capped at 1000 and the glide is 5/7
    // of it, divided by the content width of 2800. At 450 that is 321 / 2800 = 0.115, so 0.25
    // drops to 0.135, still above the halfway mark of 0.125: page 1 stays. At 700 it drops to
    // 0.071, nearest page 0. The speed factor is the velocity / 100, held between 4 and 6.
    const Case cases[] = {
        // 0.25 + 500 / 2800 = 0.43: page 2; 700 / 100 = 7, clamped to 6.
        {-700, 1, 2, 6},
        // No velocity: back to the page it was on, the speed factor untouched.
        {0, 1, 1, 4},
        // 0.25 - 214 / 2800 = 0.17, still nearest page 1; 300 / 100 = 3, raised to 4.
        {300, 1, 1, 4},
        // Clamped to 1000: 0.75 - 714 / 2800 = 0.495: page 2.
        {5000, 3, 2, 6},
        // Projected past the end: the last page.
        {-5000, 4, 4, 6},
        {450, 1, 1, 4.5f},
        {700, 1, 0, 6},
    };
    UIPageView* view = MakeView(5, 0, 350);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        view->SetCurrentPage(c.from);
        // SetCurrentPage sets the target, and no frame runs in this loop to carry the view there,
        // so the position is placed by hand.
        view->SetHorizontalNormalizedPosition(view->pagesPos[c.from]);
        // Set again for each case: a flick changes it, and the case without velocity has to show
        // that it is left alone.
        view->smooth = 4;
        Flick(view, c.velocity);
        EXPECT_EQ(view->currentPageIndex, c.landing);
        EXPECT_FLOAT_EQ(view->smooth, c.smooth);
        EXPECT_FLOAT_EQ(view->targethorizontal, view->pagesPos[c.landing]);
    }
}

TEST_F(UIPageViewTest, AddPagePlacesReadyPagesAfterTheLastAndWidensTheContent) {
    // Starts before the view is made, as the warning is logged while the view wakes.
    engine::LogCapture cap;
    UIPageView* view = MakeView(0, 0, 0, false);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no page template"));
    RectTransform* holder = Rect("holder", nullptr, {10, 10});
    for (int i = 0; i < 3; ++i) {
        RectTransform* page = Rect("ready" + std::to_string(i), holder, {400, 300});
        page->SetAnchorMin({0, 0.5f});
        page->SetAnchorMax({0, 0.5f});
        page->gameObject()->SetActive(false);
        // AddPage moves the page from its holder into the content and activates it. Pages 400 wide
        // plus the gap of 100 are 500 apart, so three of them make 1000 + 2 * 500 = 2000.
        view->AddPage(page);
        EXPECT_EQ(page->parent(), content);
        EXPECT_TRUE(page->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(page->anchoredPosition().x, 500.0f + 500.0f * i);
    }
    EXPECT_EQ(view->realInstancePageNum, 3);
    EXPECT_EQ(view->pagesPos, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(content->rect().width, 2000.0f);
    view->SetCurrentPage(2);
    Frames(300);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 1.0f, 1e-3f);
}

// Pages added in a batch, and places reserved ahead of their pages, end where pages added one by one would.
TEST_F(UIPageViewTest, ReservedPlacesAndBatchedPagesEndAsPagesAddedOneByOne) {
    UIPageView* view = MakeView(0, 0, 400);
    RectTransform* holder = Rect("holder", nullptr, {10, 10});
    auto ready = [&](int i) {
        RectTransform* page = Rect("ready" + std::to_string(i), holder, {400, 300});
        page->SetAnchorMin({0, 0.5f});
        page->SetAnchorMax({0, 0.5f});
        return page;
    };
    // Between Begin and End the content keeps its old width, so a batch costs one resize. One page
    // and three reserved places count as four: 1000 + 3 * 500 = 2500.
    view->BeginAddingPages();
    view->AddPage(ready(0));
    view->ReservePages(3);
    EXPECT_FLOAT_EQ(content->rect().width, kViewWidth) << "resized only when the batch ends";
    view->EndAddingPages();
    EXPECT_FLOAT_EQ(content->rect().width, 2500.0f);
    EXPECT_EQ(view->pagesPos, (std::vector<float>{0, 1 / 3.0f, 2 / 3.0f, 1}));
    // A reserved place is turned to like a page.
    view->SetCurrentPage(3);
    EXPECT_EQ(changes.back(), 3);
    EXPECT_EQ(view->currentPageIndex, 3);

    // Each added page uses up the next reserved place, so the width and the number of places stay
    // as they were until none are left.
    for (int i = 1; i < 4; ++i) {
        RectTransform* page = ready(i);
        view->AddPage(page);
        EXPECT_FLOAT_EQ(page->anchoredPosition().x, 500.0f + 500.0f * i) << "page " << i << " takes its place";
    }
    EXPECT_EQ(view->reservedPages(), 0);
    EXPECT_EQ(view->realInstancePageNum, 4);
    EXPECT_FLOAT_EQ(content->rect().width, 2500.0f);
    // Past the reserved places, pages go after the last again.
    RectTransform* fifth = ready(4);
    view->AddPage(fifth);
    EXPECT_FLOAT_EQ(fifth->anchoredPosition().x, 2500.0f);
    EXPECT_FLOAT_EQ(content->rect().width, 3000.0f);
}

// ---------------------------------------------------------------- MyScrollView

class MyScrollViewTest : public WidgetTest {
protected:
    MyScrollView* view = nullptr;
    // Cell numbers in callback order: created as the cells are made, middles whenever a move
    // brings another cell to the middle.
    std::vector<int> created, middles;

    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* rt = Rect("carousel", nullptr, {1000, 500});
        // As with the page view, the carousel sleeps until its fields and callbacks are set.
        rt->gameObject()->SetActive(false);
        view = rt->gameObject()->AddComponent<MyScrollView>();
        view->SetMax(5);
        view->midIndex = 2;
        view->prefab = RectTemplate("cell", {600, 400});
        view->root = rt;
        view->OnCellCreated = [this](int i, RectTransform*) { created.push_back(i); };
        view->OnValueChange = [this](int i, RectTransform*) { middles.push_back(i); };
        rt->gameObject()->SetActive(true);
    }
    // Begins a drag and moves it without ending it, so the finger counts as held. DragOn continues
    // the same drag, still measured from this starting point.
    void Drag(float from, float to) {
        engine::PointerEventData e;
        e.position = {from, 0};
        view->OnBeginDrag(e);
        e.position = {to, 0};
        view->OnDrag(e);
    }
    void DragOn(float to) {
        engine::PointerEventData e;
        e.position = {to, 0};
        view->OnDrag(e);
    }
    // shown lists the cells from left to right, and middle is a position in that list, not a cell
    // number. With {1, 2, 4} and 0, cell 1 stands at x 0 in full size, while cells 2 and 4 stand
    // at 800 and 1600, scaled to 0.83.
    void ExpectRow(const std::vector<int>& shown, int middle) {
        for (size_t k = 0; k < shown.size(); ++k) {
            RectTransform* cell = view->transforms[shown[k]];
            int place = static_cast<int>(k) - middle;
            EXPECT_NEAR(cell->anchoredPosition().x, 800.0f * place, 1e-3f) << "cell " << shown[k];
            EXPECT_NEAR(cell->localScale().x, place == 0 ? 1.0f : 0.83f, 1e-4f) << "cell " << shown[k];
        }
    }
};

TEST_F(MyScrollViewTest, CreatesItsCellsAroundTheMiddleOneAndThenLetsInputThrough) {
    // The cells appear in the first frame. Until then the canvas group refuses input, so no swipe
    // can reach a row that has no cells.
    EXPECT_FALSE(view->canvasGroup->interactable());
    EXPECT_FALSE(view->canvasGroup->blocksRaycasts());
    Frame();
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(view->transforms.size(), 5u);
    ExpectRow({0, 1, 2, 3, 4}, 2);
    EXPECT_EQ(view->currentIndex, 2);
    EXPECT_EQ(view->minIndex, 0);
    EXPECT_EQ(view->maxIndex, 4);
    EXPECT_TRUE(view->inited);
    EXPECT_TRUE(view->canvasGroup->interactable());
    EXPECT_TRUE(view->canvasGroup->blocksRaycasts());
}

// Four units of movement are too few and five are enough. The distance counts from the start of
// the drag: after the first move, 106 is still 6 away from 100 and moves again. While a move is
// animating, further drags are ignored, not queued. The starting cell is not reported, so three
// moves leave exactly three entries in middles.
TEST_F(MyScrollViewTest, ASwipeMovesOneCellAndAHeldSwipeMovesAgainAfterEachMove) {
    Frame();
    Drag(100, 106);  // right: one cell back
    EXPECT_TRUE(view->moved);
    EXPECT_EQ(view->currentIndex, 1);
    DragOn(120);  // still animating: waits
    EXPECT_EQ(view->currentIndex, 1);
    Frames(30);
    EXPECT_FALSE(view->moved);
    ExpectRow({0, 1, 2, 3, 4}, 1);
    DragOn(106);  // held past the threshold: moves again
    EXPECT_EQ(view->currentIndex, 0);
    Frames(30);
    // The row does not wrap around: at the first cell a further swipe back starts no animation and
    // reports nothing.
    DragOn(106);  // nothing before the first cell
    EXPECT_EQ(view->currentIndex, 0);
    EXPECT_FALSE(view->moved);
    Drag(200, 196);  // under the threshold
    EXPECT_EQ(view->currentIndex, 0);
    DragOn(195);  // left: one cell forward
    EXPECT_EQ(view->currentIndex, 1);
    Frames(30);
    ExpectRow({0, 1, 2, 3, 4}, 1);
    EXPECT_EQ(middles, (std::vector<int>{1, 0, 1}));
}

TEST_F(MyScrollViewTest, HiddenCellsLeaveTheRowAndTheFirstShownBecomesTheMiddle) {
    Frame();
    // Hiding marks the row dirty and the next frame rebuilds it, so both changes share one
    // rebuild. Cell 2 was in the middle and stays visible, yet the middle goes to the first shown
    // cell.
    view->HideCell(0);
    view->HideCell(3);
    EXPECT_TRUE(view->dirty);
    Frame();
    EXPECT_FALSE(view->dirty);
    EXPECT_EQ(view->visibleList, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(view->currentIndex, 1);
    // Position within visibleList, whereas currentIndex, minIndex and maxIndex are cell numbers.
    EXPECT_EQ(view->currentListIndex, 0);
    ExpectRow({1, 2, 4}, 0);
    EXPECT_EQ(view->minIndex, 1);
    EXPECT_EQ(view->maxIndex, 4);
    // Neither a hidden cell nor a number outside the row marks it dirty, so no rebuild follows.
    view->HideCell(0);  // already hidden
    view->HideCell(17);
    EXPECT_FALSE(view->dirty);
    // The cell returns to its place in number order, not to the end, and as the first shown cell
    // it becomes the middle.
    view->ShowCell(0);
    Frame();
    EXPECT_EQ(view->visibleList, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(view->currentIndex, 0);
}

// ---------------------------------------------------------------- LoopList

class LoopListTest : public WidgetTest {
protected:
    static constexpr float kStep = 110.0f;  // 100 per row and 10 between rows
    LoopList* list = nullptr;
    RectTransform* content = nullptr;
    // The row each cell was last filled for. ExpectCellsInStep compares it with the row the cell's
    // position stands for.
    std::map<RectTransform*, int> rowOf;
    // Counts the fills over a whole test; recycling a cell raises it, so an unchanged count proves
    // that none was recycled.
    int fills = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* scroll = Rect("scroll", nullptr, {400, 1000});
        auto* sr = scroll->gameObject()->AddComponent<engine::ScrollRect>();
        content = Rect("content", scroll, {400, 0});
        // With the pivot at the top, the content's y equals the distance scrolled down, and row r
        // lies at -110 * r inside it.
        content->SetPivot({0.5f, 1});
        sr->SetContent(content);
        sr->SetHorizontal(false);
        list = scroll->gameObject()->AddComponent<LoopList>();
        list->scrollRect = sr;
        list->gridRect = content;
        list->prefab = RectTemplate("cell", {400, 100});
        list->_instantiatCount = 12;
        list->_itemSize = 100;
        list->_space = 10;
        list->OnItemUpdate = [this](RectTransform* cell, int row) {
            rowOf[cell] = row;
            ++fills;
        };
        Frame();
    }
    // The content is placed by hand: no glide may carry it on.
    void ScrollTo(float p, bool staysPut = true) {
        list->scrollRect->StopMovement();
        content->SetAnchoredPosition({0, p});
        Frame();
        if (staysPut) {
            ASSERT_FLOAT_EQ(content->anchoredPosition().y, p);
        }
    }
    // The cells hold consecutive rows from _upIndex, each at its row's place.
    void ExpectCellsInStep() {
        // An ASSERT in a helper leaves the helper alone; the calling test carries on and is
        // reported as failed.
        ASSERT_EQ(list->_bottomIndex - list->_upIndex, static_cast<int>(list->prefabsList.size()) - 1);
        ASSERT_GE(list->_upIndex, 0);
        ASSERT_LE(list->_bottomIndex, list->_itemCount - 1);
        int k = 0;
        for (RectTransform* cell : list->prefabsList) {
            int row = list->_upIndex + k++;
            ASSERT_EQ(rowOf[cell], row);
            ASSERT_NEAR(cell->anchoredPosition().y, -kStep * row, 1e-2f);
        }
    }
};

TEST_F(LoopListTest, InitMakesOneCellPerRowUpToTheCellCountAndSizesTheContent) {
    engine::LogCapture cap;
    list->InitScrollview(100);
    EXPECT_TRUE(cap.Contains("init 100"));
    EXPECT_EQ(list->prefabsList.size(), 12u);
    // Gaps lie between rows only, so 100 rows have 99 of them: 10000 + 990 = 10990.
    EXPECT_FLOAT_EQ(content->rect().height, 100 * 100.0f + 99 * 10.0f);
    EXPECT_FLOAT_EQ(content->anchorMin().y, 1.0f);
    EXPECT_FLOAT_EQ(content->anchorMax().y, 1.0f);
    EXPECT_EQ(list->Get(0)->name(), "item0");
    EXPECT_EQ(list->Get(11)->name(), "item11");
    // Get counts cells, not rows, so 12 is already out of range though the list has 100 rows.
    // Outside the range it returns null.
    EXPECT_EQ(list->Get(12), nullptr);
    EXPECT_EQ(list->Get(-1), nullptr);
    ExpectCellsInStep();
}

TEST_F(LoopListTest, ScrollingRecyclesCellsSoTheyAlwaysCoverTheVisibleRows) {
    list->InitScrollview(100);
    // The furthest scroll position: content height less the 1000 of the viewport, here 9990.
    const float end = content->rect().height - 1000.0f;
    auto check = [&](float p) {
        ScrollTo(p);
        ExpectCellsInStep();
        // Row r covers [r * kStep, r * kStep + 100) below the content's top.
        int firstVisible = 0;
        while (firstVisible * kStep + 100.0f <= p) ++firstVisible;
        // At p = 370, row 2 ends at 320 and is gone, so row 3 is the first visible. Row 12 begins
        // at 1320, above the lower edge at 1370, while row 13 begins at 1430. Rows 3 to 12 are
        // thus visible, ten rows for twelve cells.
        int lastVisible = firstVisible;
        while (lastVisible < 99 && (lastVisible + 1) * kStep < p + 1000.0f) ++lastVisible;
        ASSERT_LE(list->_upIndex, firstVisible) << "at " << p;
        ASSERT_GE(list->_bottomIndex, lastVisible) << "at " << p;
    };
    // Steps of 37 down and 53 up are shorter than a row and share no factor with 110, so row edges
    // are crossed at many different offsets.
    for (float p = 0; p <= end; p += 37) check(p);
    check(end);
    EXPECT_EQ(list->_bottomIndex, 99);
    EXPECT_EQ(rowOf[list->prefabsList.back()], 99);
    for (float p = end; p >= 0; p -= 53) check(p);
    check(0);
    EXPECT_EQ(list->_upIndex, 0);
}

// A single frame has to carry the cells across nearly the whole list. At the bottom, twelve cells
// can start no later than row 100 - 12 = 88; running on would ask for rows that do not exist.
TEST_F(LoopListTest, AJumpToEitherEndStopsAtTheFirstAndLastRow) {
    list->InitScrollview(100);
    ScrollTo(content->rect().height - 1000.0f);
    ExpectCellsInStep();
    EXPECT_EQ(list->_upIndex, 88);
    EXPECT_EQ(list->_bottomIndex, 99);
    ScrollTo(0);
    ExpectCellsInStep();
    EXPECT_EQ(list->_upIndex, 0);
    EXPECT_EQ(list->_bottomIndex, 11);
}

TEST_F(LoopListTest, FewerRowsThanCellsMakeOneCellPerRowAndNeverRecycle) {
    // Five rows take 5 * 100 + 4 * 10 = 540, less than the viewport's 1000, and all of them have a
    // cell from the start.
    list->InitScrollview(5);
    EXPECT_EQ(list->prefabsList.size(), 5u);
    EXPECT_EQ(fills, 5);
    for (float p : {200.0f, 0.0f, 500.0f}) {
        ScrollTo(p, false);  // too short to scroll: it springs back
        ExpectCellsInStep();
        EXPECT_EQ(list->_upIndex, 0);
        EXPECT_EQ(list->_bottomIndex, 4);
    }
    EXPECT_EQ(fills, 5);
}

TEST_F(LoopListTest, UpdateItemsRefillsEveryCellForItsRow) {
    list->InitScrollview(100);
    ScrollTo(2000);
    // Without this, old entries could hide a cell that was not refilled. A missing entry reads as
    // row 0, which is wrong for every cell here, since rows 18 to 27 are visible at 2000.
    rowOf.clear();
    list->UpdateItems();
    ExpectCellsInStep();
}

// The glide takes more than 30 and at most 60 frames, and the callback runs once it is over.
// Moving by 3 ends at 300, three times the item size with the gaps not counted.
TEST_F(LoopListTest, MoveScrollsByWholeRowsAndReportsTheEnd) {
    list->InitScrollview(100);
    ScrollTo(0);
    bool done = false;
    list->Move(3, [&] { done = true; });
    Frames(30);
    EXPECT_FALSE(done);
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    ExpectCellsInStep();
}

// ---------------------------------------------------------------- LongText

TEST(LongTextSplit, CutsLinesIntoBlocksWithTheRemainderInTheLast) {
    struct Case {
        const char* text;
        int blocks;
        std::vector<std::string> expected;
    };
    // Each block gets the line count divided by the block count, rounded down, and the last one
    // takes the rest: 7 lines in 2 blocks are 3 and 4. Two lines in 3 blocks give zero per block,
    // so the first two are empty. Lines are written back with a newline each, which adds one after
    // the last; a text without any line break comes back unchanged as one block.
    const Case cases[] = {
        {"1\n2\n3\n4\n5\n6\n7", 2, {"1\n2\n3\n", "4\n5\n6\n7\n"}},
        {"a single line", 3, {"a single line"}},
        {"a\nb", 0, {}},
        {"a\nb\nc", 3, {"a\n", "b\n", "c\n"}},
        {"a\nb", 3, {"", "", "a\nb\n"}},
        {"a\nb\n", 1, {"a\nb\n\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LongText::SpliteInLines(c.text, c.blocks), c.expected);
    }
}

class LongTextTest : public WidgetTest {
protected:
    LongText* longText = nullptr;
    RectTransform* content = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* viewport = Rect("viewport", nullptr, {400, 200});
        content = Rect("content", viewport, {400, 0});
        longText = content->gameObject()->AddComponent<LongText>();
        longText->_scrollRect = viewport;
        // The template's height of 10 is a start value. The size fitter sets each block's height
        // from its text, which is what the content height is summed from.
        longText->_txtPrefab = RectTemplate("block", {400, 10}, [](GameObject* root) {
            auto* text = root->AddComponent<engine::Text>();
            text->SetFontSize(20);
            root->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
                engine::ContentSizeFitter::FitMode::PreferredSize);
        });
        Frame();
    }
};

TEST_F(LongTextTest, BuildsOneBlockPerFrameAndSizesTheContentToThem) {
    // The first block is made within the call and the others one per frame, so a long text does
    // not hold up a single frame.
    longText->SetContent("l1\nl2\nl3\nl4\nl5\nl6", 3);
    EXPECT_EQ(longText->_textCells.size(), 1u);
    Frame();
    EXPECT_EQ(longText->_textCells.size(), 2u);
    Frame();
    ASSERT_EQ(longText->_textCells.size(), 3u);
    EXPECT_EQ(longText->_textCells[2]->text(), "l5\nl6\n");
    // One more frame lets the layout size the block made last before the heights are read.
    Frame();
    float sum = 0;
    for (engine::Text* t : longText->_textCells) {
        EXPECT_GT(t->rectTransform()->rect().height, 0.0f);
        EXPECT_FLOAT_EQ(t->rectTransform()->anchoredPosition().y, -34.0f);
        sum += t->rectTransform()->rect().height;
    }
    EXPECT_FLOAT_EQ(longText->curHeight, sum);
    // The content is exactly as high as its blocks together, with nothing added between them.
    EXPECT_FLOAT_EQ(content->rect().height, sum);
}

// Hidden blocks are deactivated but stay in _textCells, so scrolling back shows the same objects.
// Visibility is worked out in a frame, hence the Frame() after each move of the content.
TEST_F(LongTextTest, BlocksFarOutsideTheViewportAreHidden) {
    longText->SetContent("a\nb\nc\nd", 2);
    Frames(3);
    for (engine::Text* t : longText->_textCells) EXPECT_TRUE(t->gameObject()->activeSelf());
    content->SetAnchoredPosition({0, 5000});
    Frame();
    for (engine::Text* t : longText->_textCells) EXPECT_FALSE(t->gameObject()->activeSelf());
    content->SetAnchoredPosition({0, 0});
    Frame();
    for (engine::Text* t : longText->_textCells) EXPECT_TRUE(t->gameObject()->activeSelf());
}

TEST_F(LongTextTest, AnEmptyOrNullTextRemovesEveryBlock) {
    longText->SetContent("a\nb\nc\nd", 2);
    Frames(3);
    ASSERT_EQ(content->childCount(), 2);
    // The word "null" is treated like an empty text. The block list is empty as soon as the call
    // returns, while the children are counted after a frame has run.
    for (const char* empty : {"null", ""}) {
        longText->SetContent(empty, 2);
        EXPECT_TRUE(longText->_textCells.empty());
        Frame();
        EXPECT_EQ(content->childCount(), 0);
        // Fills the view again, so that the next round has a block to remove and the view is shown
        // to work after being emptied.
        longText->SetContent("a\nb", 1);
        Frames(2);
    }
}

TEST_F(LongTextTest, ReadsAFileIntoTwoBlocksOrReportsWhyNot) {
    {
        std::ofstream out(dir_ / "terms.txt");
        out << "one\ntwo\nthree\nfour";
    }
    // Four lines in two blocks make two each, and the last line gains the newline the file lacks.
    // A missing file gives an empty optional and logs the folder and name joined by a slash.
    auto blocks = longText->LoadForIOS(dir_.string(), "terms.txt");
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(*blocks, (LongText::Blocks{"one\ntwo\n", "three\nfour\n"}));
    engine::LogCapture cap;
    EXPECT_FALSE(longText->LoadForIOS(dir_.string(), "missing.txt").has_value());
    EXPECT_TRUE(cap.Contains("Read language file error:" + dir_.string() + "/missing.txt"));
}

}  // namespace
