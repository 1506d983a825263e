/*
 * Scrolls horizontally through pages and settles on one of them. Awake lays out the pages already
 * present; pagesPos then holds one normalized scroll position per page, and Update eases the
 * scroll towards targethorizontal. SetCurrentPage picks that target, either for a caller or for
 * OnEndDrag, which projects where a fling would stop. Positions and content width both follow from
 * realInstancePageNum, which includes reserved places, so they must be recomputed together when it
 * changes.
 */
#include "shell/UIPageView.h"

#include <any>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Mathf;
using engine::RectTransform;
using engine::Vector2;

namespace {

// The width of the template's root, read from an unawakened copy that is thrown away at once.
float TemplateWidth(const engine::GameObjectTemplate& t) {
    engine::GameObject* probe = t.MakeRoot(t.name());
    float width = 0.0f;
    {
        engine::Engine::ConstructionScope scope(probe);
        try {
            if (t.factory()) t.factory()(probe);
            if (auto* rt = dynamic_cast<RectTransform*>(probe->transform())) width = rt->rect().width;
        } catch (const std::exception& e) {
            engine::Debug::LogError("UIPageView: page template " + t.name() + " failed: " + e.what());
        }
        // Destroyed while the scope is still open, so the copy never wakes. A factory that throws
        // a std::exception ends here too, with the width left at 0.
        engine::Object::Destroy(probe);
    }
    return width;
}

}  // namespace

float UIPageView::ViewWidth() const {
    return myTransform ? myTransform->rect().width : 0.0f;
}

// Lays the pages out from the middle of the view: with a view 1000 wide, pages of 600 and spacing
// 50, they sit at 500, 1150 and 1800. It then jumps to the current page without easing and reports
// it through OnCurrentChange, but sends no message.
void UIPageView::Awake() {
    myTransform = rectTransform();
    if (!root) root = content();
    if (!content()) SetContent(root);
    if (!prefab) {
        engine::Debug::LogWarning("UIPageView " + name() + ": no page template; pages are taken as 0 wide");
        width_known_ = true;
    }
    if (!root) return;

    int children = root->childCount();
    realInstancePageNum = std::max(realInstancePageNum, children);
    float half = ViewWidth() / 2.0f;
    for (int i = 0; i < children; ++i) {
        auto* page = dynamic_cast<RectTransform*>(root->GetChild(i));
        if (!page) continue;
        page->SetAnchoredPosition(
            {half + (pageWidth() + static_cast<float>(spacing)) * static_cast<float>(i), 0});
        pages.push_back(page);
    }
    RebuildPositions();
    ResizeContent();
    if (!pagesPos.empty()) {
        currentPageIndex = std::clamp(currentPageIndex, 0, static_cast<int>(pagesPos.size()) - 1);
        targethorizontal = pagesPos[currentPageIndex];
        SetHorizontalNormalizedPosition(targethorizontal);
        if (OnCurrentChange) OnCurrentChange(currentPageIndex);
    }
    inited = true;
}

// Spreads the pages evenly over 0 to 1: five pages give 0, 0.25, 0.5, 0.75 and 1. A single page
// stays at 0, which avoids dividing by zero.
void UIPageView::RebuildPositions() {
    int n = realInstancePageNum;
    pagesPos.assign(static_cast<size_t>(std::max(n, 0)), 0.0f);
    for (int i = 0; i < n && n > 1; ++i) pagesPos[i] = static_cast<float>(i) / static_cast<float>(n - 1);
}

float UIPageView::pageWidth() {
    // A carousel filled with ready pages (the equipment entries) never needs the template's copy.
    if (!width_known_) {
        // Set before measuring, so the template is copied at most once even if that fails.
        width_known_ = true;
        if (prefab) page_width_ = TemplateWidth(*prefab);
    }
    return page_width_;
}

// The content exceeds the view by one step per page after the first. View 1000, step 650 and three
// pages give 2300, so the scroll range is 1300 and 0.5 in pagesPos is exactly one page. With a
// single page the width is not asked for, which spares the template's copy.
void UIPageView::ResizeContent() {
    if (!root) return;
    int n = std::max(realInstancePageNum, 1);
    const float step = n > 1 ? pageWidth() + static_cast<float>(spacing) : 0.0f;
    float width = ViewWidth() + step * static_cast<float>(n - 1);
    root->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}

// Covers a share of the remaining distance each frame: at smooth 5 and 0.02 s, a tenth. It pauses
// during a drag so as not to pull against the finger.
void UIPageView::Update() {
    if (isDrag || pagesPos.empty()) return;
    float current = horizontalNormalizedPosition();
    SetHorizontalNormalizedPosition(
        Mathf::Lerp(current, targethorizontal, engine::Time::deltaTime() * smooth));
}

void UIPageView::SetCurrentPage(int index) {
    // Before the layout, the count the layout will find.
    int count = static_cast<int>(pagesPos.size());
    if (!inited) {
        RectTransform* r = root ? root : content();
        count = std::max(realInstancePageNum, r ? r->childCount() : 0);
    }
    index = std::clamp(index, 0, std::max(count - 1, 0));
    // Before the layout only the index is kept; Awake scrolls to it and reports it.
    if (!inited) {
        currentPageIndex = prePageIndex = index;
        return;
    }
    if (pagesPos.empty()) return;
    targethorizontal = pagesPos[index];
    prePageIndex = currentPageIndex;
    currentPageIndex = index;
    // The target is set by now, so choosing the same page again still scrolls back to it, but
    // listeners hear only of real changes.
    if (prePageIndex == currentPageIndex) return;
    if (OnCurrentChange) OnCurrentChange(index);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EquipSwitch, std::any(index));
}

void UIPageView::OnBeginDrag(engine::PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    isDrag = true;
}

void UIPageView::OnEndDrag(engine::PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    isDrag = false;
    speed = velocity().x;
    // Without speed the old target stands and Update returns to the current page; going on would
    // also divide by zero below.
    if (speed == 0.0f || pagesPos.empty()) return;
    speed = Mathf::Clamp(speed, -1000.0f, 1000.0f);
    smooth = Mathf::Clamp(Mathf::Abs(speed) / 100.0f, 4.0f, 6.0f);
    // Decelerating at 0.7 of the release speed per second: the glide is |speed| / 1.4 units, against the
    // velocity (a finger flung left goes towards later pages).
    float glide = speed * speed / (2.0f * Mathf::Abs(0.7f * speed));
    float signedGlide = speed > 0 ? -glide : glide;
    // Release at -800 gives a glide of about 571. On content 2300 wide that adds 0.25, so from 0.1
    // the projection is 0.35, and among 0, 0.5 and 1 the second page is nearest. On a tie the
    // earlier page wins.
    float contentWidth = root ? root->rect().width : 0.0f;
    float projected = horizontalNormalizedPosition();
    if (contentWidth > 0.0f) projected += signedGlide / contentWidth;
    projected = Mathf::Clamp01(projected);
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(pagesPos.size()); ++i)
        if (Mathf::Abs(pagesPos[i] - projected) < Mathf::Abs(pagesPos[nearest] - projected)) nearest = i;
    SetCurrentPage(nearest);
}

RectTransform* UIPageView::MakePage() {
    if (!prefab || !root) {
        engine::Debug::LogWarning("UIPageView " + name() + ": no page template to make a page from");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab, root);
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// Adds a ready page and takes its width as the page width from then on. With three pages and two
// reserved places the total is 5: the page goes to slot 3, one reservation is used up and the
// total stays 5. Without reservations it grows by one.
void UIPageView::AddPage(RectTransform* page) {
    if (!page || !root) return;
    page->SetParent(root, false);
    float width = page->rect().width;
    page_width_ = width;
    width_known_ = true;
    // The first reserved place, or a new one after the last.
    const int slot = realInstancePageNum - reserved_;
    page->SetAnchoredPosition(
        {ViewWidth() / 2.0f + (width + static_cast<float>(spacing)) * static_cast<float>(slot), 0});
    page->gameObject()->SetActive(true);
    pages.push_back(page);
    if (reserved_ > 0)
        --reserved_;
    else
        ++realInstancePageNum;
    realInstancePageNum = std::max(realInstancePageNum, static_cast<int>(pages.size()));
    RebuildPositions();
    ResizeContentOrDefer();
}

// Counts pages that are still to come, so the scroll positions already fit the final number and do
// not shift as each one arrives.
void UIPageView::ReservePages(int count) {
    if (count <= 0) return;
    reserved_ += count;
    realInstancePageNum += count;
    RebuildPositions();
    ResizeContentOrDefer();
}

// Gives back only the places not yet filled; pages already added keep theirs.
void UIPageView::CancelReservedPages() {
    if (reserved_ == 0) return;
    realInstancePageNum -= reserved_;
    reserved_ = 0;
    RebuildPositions();
    ResizeContentOrDefer();
}

void UIPageView::ResizeContentOrDefer() {
    if (adding_ > 0)
        resize_pending_ = true;
    else
        ResizeContent();
}

// Batches may nest: the postponed resize runs once, when the last open one ends, and only if a
// change asked for it.
void UIPageView::EndAddingPages() {
    if (adding_ > 0) --adding_;
    if (adding_ > 0 || !resize_pending_) return;
    resize_pending_ = false;
    ResizeContent();
}

void UIPageView::AddPage() {
    RectTransform* page = MakePage();
    if (!page) return;
    pages.push_back(page);
    ++realInstancePageNum;
    RebuildPositions();
}

void UIPageView::AddPage(int /*count*/) {
    AddPage();
}

void UIPageView::InsertPage(int index) {
    // MakePage gives null without a template or root; the overload below then returns without
    // changing anything.
    InsertPage(index, MakePage());
}

void UIPageView::InsertPage(int index, RectTransform* page) {
    if (!page || !root) return;
    page->SetParent(root, false);
    page->SetSiblingIndex(index);
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + index, page);
    ++realInstancePageNum;
}
