/*
 * Builds a row of cells in Start, slides it one cell at a time on drags, and lays it out again
 * after cells are hidden or shown. transforms is indexed by child, while visibleList maps a place
 * in the shown row to such an index, so moves step through visibleList and skip hidden cells.
 * moved locks out further drags and layouts until the slide ends; dirty asks Update for a new
 * layout.
 */
#include "shell/MyScrollView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"

using engine::RectTransform;
using engine::Vector3;

void MyScrollView::Awake() {
    currentIndex = std::min(max_, midIndex);
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    // No input until Start has built the cells.
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
}

void MyScrollView::Start() {
    if (!root) root = dynamic_cast<RectTransform*>(transform());
    if (max_ > 0 && !prefab) engine::Debug::LogWarning("MyScrollView " + name() + ": no cell template");
    for (int i = 0; i < max_ && prefab && root; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, root);
        auto* cell = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!cell) continue;
        go->SetActive(true);
        float scale = i == currentIndex ? midScale : normalScale;
        cell->SetLocalScale(Vector3(scale, scale, scale));
        // With space 800 and currentIndex 1, cells 0, 1 and 2 stand at x -800, 0 and 800.
        cell->SetAnchoredPosition({space * static_cast<float>(i - currentIndex), cell->anchoredPosition().y});
        transforms.push_back(cell);
        visibleList.push_back(static_cast<int>(transforms.size()) - 1);
        if (OnCellCreated) OnCellCreated(i, cell);
    }
    minIndex = 0;
    maxIndex = max_ - 1;
    currentListIndex = currentIndex;
    inited = true;
    canvasGroup->SetInteractable(true);
    canvasGroup->SetBlocksRaycasts(true);
}

void MyScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
    xStart = eventData.position.x;
}

void MyScrollView::OnDrag(engine::PointerEventData& eventData) {
    xCurrent = eventData.position.x;
    // xStart stays where the drag began, so a held drag moves again once moved clears.
    if (moved) return;
    if (xCurrent - xStart >= 5.0f)
        MoveBy(1);
    else if (xStart - xCurrent >= 5.0f)
        MoveBy(-1);
}

void MyScrollView::MoveBy(int direction) {
    int target = currentListIndex - direction;
    // A step past either end returns before moved is set, so the next drag is still heard.
    if (target < 0 || target >= static_cast<int>(visibleList.size())) return;
    moved = true;
    currentListIndex = target;
    currentIndex = visibleList[target];
    // The tween may outlast the view, so its callback goes through a handle instead of this.
    engine::Handle<MyScrollView> self(this);
    for (int k = 0; k < static_cast<int>(visibleList.size()); ++k) {
        RectTransform* cell = transforms[visibleList[k]];
        bool middle = k == currentListIndex;
        engine::DOAnchorPosX(cell, space * static_cast<float>(k - currentListIndex), moveTime)
            ->SetEase(engine::Ease::Linear);
        auto scale =
            engine::DOScale(cell, middle ? midScale : normalScale, moveTime)->SetEase(engine::Ease::Linear);
        // One tween clears the lock: the middle cell's, as all of them last moveTime.
        if (middle)
            scale->OnComplete([self] {
                if (auto* view = self.Get()) view->moved = false;
            });
    }
    // Fires as the slide starts, not when it ends.
    if (OnValueChange) OnValueChange(currentIndex, transforms[currentIndex]);
}

void MyScrollView::SetCellShown(int index, bool shown) {
    if (!root || index < 0 || index >= root->childCount()) return;
    engine::GameObject* go = root->GetChild(index)->gameObject();
    // No change, no layout: a layout would bring the first shown cell back to the middle.
    if (go->activeSelf() == shown) return;
    go->SetActive(shown);
    dirty = true;
}

void MyScrollView::HideCell(int index) {
    SetCellShown(index, false);
}

void MyScrollView::ShowCell(int index) {
    SetCellShown(index, true);
}

void MyScrollView::Update() {
    if (!dirty || moved || !root) return;
    transforms.clear();
    visibleList.clear();
    for (int i = 0; i < root->childCount(); ++i) {
        auto* cell = dynamic_cast<RectTransform*>(root->GetChild(i));
        // Pushed even when null, so positions here stay equal to child indexes.
        transforms.push_back(cell);
        if (cell && cell->gameObject()->activeSelf()) visibleList.push_back(i);
    }
    // With no shown cell the old indexes stay, and MoveBy refuses since visibleList is empty.
    if (!visibleList.empty()) {
        currentIndex = visibleList.front();
        currentListIndex = 0;
        if (OnValueChange) OnValueChange(currentIndex, transforms[currentIndex]);
        for (int k = 0; k < static_cast<int>(visibleList.size()); ++k) {
            RectTransform* cell = transforms[visibleList[k]];
            float scale = k == 0 ? midScale : normalScale;
            cell->SetLocalScale(Vector3(scale, scale, scale));
            cell->SetAnchoredPosition({space * static_cast<float>(k), cell->anchoredPosition().y});
        }
        minIndex = visibleList.front();
        maxIndex = visibleList.back();
    }
    dirty = false;
}
