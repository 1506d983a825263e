#pragma once
// A pager of a few large pages with previous and next buttons and a strip of page dots: a drag of 5 pixels
// or more turns one page (pages slide 800 apart in 0.3 s, the current one at full size, the others at
// 0.85), and a finger still down turns it again once the move has ended. The view fades in over 0.5 s at
// its first frame.
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "shell/ShopToggleGroup.h"

class EquipScrollView : public engine::MonoBehaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    static constexpr float kPageStep = 800.0f;
    static constexpr float kPageY = -263.0f;
    static constexpr float kSideScale = 0.85f;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kDragStep = 5.0f;

    engine::RectTransform* root = nullptr;
    std::vector<engine::RectTransform*> transforms;
    ShopToggleGroup* toggleGroup = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    bool inited = false;
    bool moved = false;
    float xStart = 0.0f;
    float xCurrent = 0.0f;
    int currentIndex = 0;
    engine::Button* LeftBtn = nullptr;
    engine::Button* RightBtn = nullptr;

    void OnClickLeft() { Move(1); }
    void OnClickRight() { Move(-1); }
    // Turns towards page currentIndex - direction; nothing past either end or while a move runs.
    void Move(int direction);

    void Awake() override;
    void Start() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}

private:
    void Init();
    void ShowButtons();
};
