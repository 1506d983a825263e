#pragma once
// The carousel of arena cards of the arena chooser: one SingleEntry card per slot under root, the middle one
// full size and the others at 0.85, 800 apart; arrows and drags (5 pixels or more) move one card at a time,
// one move at a time; page dots under it. Init fills only the slots the arena list has rows for; slots past
// the list's end stay hidden.
#include <vector>

#include "duel/DuelRecords.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "shell/ShopToggleGroup.h"

class SingleEntry;

class EntryView : public engine::MonoBehaviour,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    static constexpr float kSpacing = 800.0f;
    static constexpr float kRowY = -602.0f;
    static constexpr float kSideScale = 0.85f;

    std::vector<SingleEntry*> cells;
    std::vector<engine::RectTransform*> transforms;
    ShopToggleGroup* toggleGroup = nullptr;
    engine::RectTransform* root = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    bool inited = false;
    bool moved = false;
    float xStart = 0.0f;
    float xCurrent = 0.0f;
    int currentIndex = 0;
    engine::GameObject* LeftBtn = nullptr;
    engine::GameObject* RightBtn = nullptr;

    void Awake() override;
    void Init(const EntryCondom& entries);
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}
    void OnClickLeft() { Move(1); }
    void OnClickRight() { Move(-1); }
    // dir 1 the previous card, -1 the next.
    void Move(int dir);

private:
    void ShowArrows();
};
