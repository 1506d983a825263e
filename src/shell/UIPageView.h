#pragma once
// A horizontal scroll view that snaps to pages: a flick projects a glide from the release velocity and
// lands on the nearest page; between drags the view approaches its target page exponentially.
// Page changes call OnCurrentChange and send "Msg_EquipSwitch" with the page index (a boxed int).
//
// The pages are laid out once when the view is created (set the fields before it wakes, as a template
// does): the children of the content, at least realInstancePageNum pages.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class UIPageView : public engine::ScrollRect {
public:
    int spacing = 100;
    std::vector<engine::RectTransform*> pages;
    std::vector<float> pagesPos;
    float smooth = 4.0f;
    engine::RectTransform* myTransform = nullptr;
    // The scroll content holding the pages (the scroll rect's content when unset).
    engine::RectTransform* root = nullptr;
    int currentPageIndex = 0;
    int prePageIndex = 0;
    float targethorizontal = 0.0f;
    bool isDrag = false;
    // The page template; its width is the page width.
    std::shared_ptr<engine::GameObjectTemplate> prefab;
    int realInstancePageNum = 0;
    float speed = 0.0f;
    bool inited = false;
    std::function<void(int)> OnCurrentChange;

    // Clamped to the pages. Before the layout only records the page.
    void SetCurrentPage(int index);
    // Places a ready page after the last one and resizes the content.
    void AddPage(engine::RectTransform* page);
    // Between the two, pages added by AddPage(page) leave the content's size alone; it is resized once at
    // the end (resizing it re-places every page already there, so page by page it costs the square).
    void BeginAddingPages() { ++adding_; }
    void EndAddingPages();
    // Begin/EndAddingPages for a scope (a null pager: nothing).
    class AddingPages {
    public:
        explicit AddingPages(UIPageView* view) : view_(view) {
            if (view_) view_->BeginAddingPages();
        }
        ~AddingPages() {
            if (view_) view_->EndAddingPages();
        }
        AddingPages(const AddingPages&) = delete;
        AddingPages& operator=(const AddingPages&) = delete;

    private:
        UIPageView* view_;
    };
    // Counts `count` more pages, placed and sized for, that AddPage(page) fills later in order: page turns
    // and the content's size take them as there already.
    void ReservePages(int count);
    int reservedPages() const { return reserved_; }
    // The places still reserved are given up (their pages will not come).
    void CancelReservedPages();
    // Make a page from the template and append it; positions are rebuilt, the page is not placed and the
    // content not resized (the count is ignored).
    void AddPage();
    void AddPage(int count);
    // Make (or take) a page and insert it at that child position; positions and size are not rebuilt.
    void InsertPage(int index);
    void InsertPage(int index, engine::RectTransform* page);
    // Pages are never removed.
    void RemovePage(int index) {}
    void RemovePage(engine::RectTransform* page) {}

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The width of the pages: of the last page added, else of the template's root (worked out when first
    // needed, from a copy thrown away at once).
    float pageWidth();

private:
    float ViewWidth() const;
    // Resizes the content, or marks it for the end of the pages being added.
    void ResizeContentOrDefer();
    void RebuildPositions();
    void ResizeContent();
    engine::RectTransform* MakePage();

    float page_width_ = 0.0f;
    bool width_known_ = false;
    int adding_ = 0;
    int reserved_ = 0;
    bool resize_pending_ = false;
};
