/*
 * Lays out the children of root as a row of pages and slides the row when a drag or a button asks
 * for a neighbour. Awake hides the view, Init places the pages around currentIndex and starts the
 * fade, and both kinds of input end in Move. The flag moved ties OnDrag to the tweens: Move sets
 * it and the target page's completion callback clears it.
 */
#include "shop/EquipScrollView.h"

#include "engine/Handle.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"

void EquipScrollView::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    canvasGroup->SetAlpha(0.0f);
}

void EquipScrollView::Start() {
    Init();
}

void EquipScrollView::Init() {
    if (!root) return;
    transforms.clear();
    for (int i = 0; i < root->childCount(); ++i) {
        auto* page = dynamic_cast<engine::RectTransform*>(root->GetChild(i));
        if (!page) continue;
        // The index counts accepted pages, not children, so a skipped child leaves no gap in the
        // row. With currentIndex 0 the pages stand at x 0, 800 and 1600.
        const int at = static_cast<int>(transforms.size());
        transforms.push_back(page);
        const float s = at == currentIndex ? 1.0f : kSideScale;
        page->SetLocalScale({s, s, s});
        page->SetAnchoredPosition({static_cast<float>(at - currentIndex) * kPageStep, kPageY});
    }
    if (toggleGroup) {
        toggleGroup->gameObject()->SetActive(true);
        toggleGroup->RefreshToggle(0);
    }
    inited = true;
    engine::DOFade(canvasGroup, 1.0f, 0.5f)->SetEase(engine::Ease::Linear);
    canvasGroup->SetBlocksRaycasts(true);
    ShowButtons();
}

void EquipScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
    if (inited) xStart = eventData.position.x;
}

void EquipScrollView::OnDrag(engine::PointerEventData& eventData) {
    if (!inited || moved) return;
    xCurrent = eventData.position.x;
    // xStart stays at the press point after a turn, which is why a held finger can turn again.
    const float dx = xCurrent - xStart;
    if (dx >= kDragStep)
        Move(1);
    else if (dx <= -kDragStep)
        Move(-1);
}

void EquipScrollView::Move(int direction) {
    // A positive direction goes back: from page 2, Move(1) targets page 1 and Move(-1) page 3.
    const int target = currentIndex - direction;
    if (target < 0 || target >= static_cast<int>(transforms.size())) return;
    moved = true;
    currentIndex = target;
    // The callback can run after the view is gone, so it holds a handle and checks it.
    engine::Handle<EquipScrollView> self(this);
    for (int i = 0; i < static_cast<int>(transforms.size()); ++i) {
        engine::RectTransform* page = transforms[i];
        engine::DOAnchorPosX(page, static_cast<float>(i - target) * kPageStep, kMoveSeconds)
            ->SetEase(engine::Ease::Linear);
        auto scale = engine::DOScale(page, i == target ? 1.0f : kSideScale, kMoveSeconds);
        scale->SetEase(engine::Ease::Linear);
        if (i == target)
            scale->OnComplete([self] {
                EquipScrollView* v = self.Get();
                if (!v) return;
                if (v->toggleGroup) v->toggleGroup->RefreshToggle(v->currentIndex);
                v->moved = false;
            });
    }
    ShowButtons();
}

void EquipScrollView::ShowButtons() {
    const int last = static_cast<int>(transforms.size()) - 1;
    if (LeftBtn) LeftBtn->gameObject()->SetActive(currentIndex != 0);
    if (RightBtn) RightBtn->gameObject()->SetActive(currentIndex == 0 || currentIndex != last);
}
