#pragma once
// A carousel: cells side by side, the middle one enlarged; a swipe of 5 units moves one cell. Holding the
// drag past the threshold moves again each time the previous move has finished. Hidden cells leave the
// row; the row is laid out again (first shown cell in the middle) when no move is animating.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

class MyScrollView : public engine::MonoBehaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler {
public:
    float normalScale = 0.83f;
    float midScale = 1.0f;
    // UI units between cell centres.
    float space = 800.0f;
    float moveTime = 0.3f;
    // The cell rects by child index, and the child indexes of the shown cells in order.
    std::vector<engine::RectTransform*> transforms;
    std::vector<int> visibleList;
    std::shared_ptr<engine::GameObjectTemplate> prefab;
    engine::RectTransform* root = nullptr;
    int midIndex = 0;
    engine::CanvasGroup* canvasGroup = nullptr;
    int minIndex = 0;
    int maxIndex = 0;
    bool inited = false;
    bool moved = false;
    float xStart = 0.0f;
    float xCurrent = 0.0f;
    // Child index of the middle cell and its place in visibleList.
    int currentIndex = 0;
    int currentListIndex = 0;
    bool dirty = false;
    std::function<void(int, engine::RectTransform*)> OnCellCreated;
    std::function<void(int, engine::RectTransform*)> OnValueChange;

    // The number of cells made before the first frame.
    int max() const { return max_; }
    void SetMax(int count) { max_ = count; }

    void HideCell(int index);
    void ShowCell(int index);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    // direction: +1 one cell back, -1 one cell forward.
    void MoveBy(int direction);
    void SetCellShown(int index, bool shown);

    int max_ = 0;
};
