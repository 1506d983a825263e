/*
 * Adds a numeric range, a direction and drag handling to Selectable. The public setters feed the
 * private Set and UpdateVisuals, while axis and reversed turn the direction into a vector index
 * and a flip, so the drawing and dragging code has no case per direction.
 */
#pragma once
// A value between min and max, set by pressing or dragging along the handle's (or the
// fill's) parent rect. The fill stretches to the value; the handle sits at it.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Invoked with the clamped value, and only when the stored value really changes.
    Event<float> onValueChanged;

    RectTransform* fillRect() const { return fill_rect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_rect_.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // Still clamps and redraws; only the event is left out.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float v, bool sendCallback);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    bool MayDrag(const PointerEventData& e) const;
    // Index into a Vector2: 0 is x, 1 is y.
    int axis() const {
        return (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    }
    // True where the value grows towards smaller coordinates, so the fraction n is used as 1 - n.
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Handle<RectTransform> fill_rect_;
    Handle<RectTransform> handle_rect_;
    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    // Kept within min_ and max_ by Set, which the range setters and OnEnable run again.
    float value_ = 0.0f;
    // Grab point in the handle's local space, zero when the press missed the handle; UpdateDrag
    // subtracts it from the pointer position.
    Vector2 offset_;
};

}  // namespace engine
