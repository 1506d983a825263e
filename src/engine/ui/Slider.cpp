/*
 * Keeps a value inside its range and mirrors it in the anchors of the fill and handle rects. Value
 * changes go through Set, which clamps, stores, redraws and then notifies; pointer input takes the
 * longer path from UpdateDrag through SetNormalizedValue to Set. The setters that alter the range,
 * direction or rects redraw by themselves, because Set returns early when the value stays the
 * same.
 */
#include "engine/ui/Slider.h"

namespace engine {

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, min_, max_);
    if (whole_) c = Mathf::Round(c);
    return c;
}

void Slider::Set(float v, bool sendCallback) {
    float n = ClampValue(v);
    // Compared after clamping, so pushing past an end that is already reached notifies nobody.
    // Listeners run last and see the new value and anchors.
    if (value_ == n) return;
    value_ = n;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(n);
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it counts as 0.
    if (Mathf::Approximately(min_, max_)) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_rect_ = rect;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rect) {
    handle_rect_ = rect;
    UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // The same value sits at another fraction of the new range: 5 in 0..10 is 0.5, but in 4..10
    // about 0.17.
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fill_rect_.Get()) {
        // Across the axis the anchors span the whole parent. Along it, n = 0.3 gives a fill from 0
        // to 0.3, or from 0.7 to 1 when reversed.
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        if (reversed())
            mn[a] = 1.0f - n;
        else
            mx[a] = n;
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handle_rect_.Get()) {
        Vector2 mn = Vector2::zero(), mx = Vector2::one();
        mn[a] = mx[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchorMin(mn);
        handle->SetAnchorMax(mx);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without notifying listeners.
    Set(value_, false);
    UpdateVisuals();
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* handle = handle_rect_.Get();
    RectTransform* fill = fill_rect_.Get();
    RectTransform* area = nullptr;
    if (handle) area = dynamic_cast<RectTransform*>(handle->parent());
    if (!area && fill) area = dynamic_cast<RectTransform*>(fill->parent());
    if (!area) area = rectTransform();
    if (!area) return;
    int a = axis();
    Rect r = area->rect();
    if (r.size()[a] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, nullptr, local)) return;
    // Moves the origin from the pivot to the rect's minimum corner. With a width of 200 and a
    // centred pivot, local x = -40 becomes 60; a grab offset of 10 leaves 50 / 200 = 0.25.
    local -= r.position();
    float v = Mathf::Clamp01((local - offset_)[a] / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Cleared first so that the grab point of an earlier drag does not shift this one.
    offset_ = Vector2::zero();
    RectTransform* handle = handle_rect_.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.position)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, nullptr, local))
            offset_ = local;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

}  // namespace engine
