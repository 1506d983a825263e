#pragma once
// A content rect dragged inside a viewport (the scroll view). Without a viewport the
// scroll rect's own rect is the view. Content smaller than the view cannot scroll; an
// elastic view lets the content be dragged past its edges with resistance and springs
// back, a clamped view stops at the edges. After a drag the content glides with its
// release velocity, which decays by decelerationRate per second. Motion runs in
// LateUpdate on unscaled time. Clipping to the viewport is the job of a RectMask2D (or
// Mask) on the viewport.
//
// The drag handlers are virtual: a paged view derives and calls the base handlers.
#include "engine/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    // The normalised position after every change.
    Event<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    RectTransform* viewRect() const;
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_type_; }
    void SetMovementType(MovementType t) { movement_type_ = t; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return deceleration_rate_; }
    void SetDecelerationRate(float r) { deceleration_rate_ = r; }
    float scrollSensitivity() const { return scroll_sensitivity_; }
    void SetScrollSensitivity(float s) { scroll_sensitivity_ = s; }

    // UI units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    // 0 shows the content's left (bottom) end, 1 its right (top) end. Setting does not
    // clamp; the movement type brings the content back in the next LateUpdate.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnDisable() override;
    void LateUpdate() override;

protected:
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    static float RubberDelta(float overStretching, float viewSize);

    Bounds view_bounds_;
    Bounds content_bounds_;

private:
    void ComputeBounds(Bounds& view, Bounds& content) const;
    void ComputeBoundsNow(RectTransform* view, RectTransform* content, Bounds& viewBounds, Bounds& contentBounds) const;
    float NormalizedAxis(int axis) const;
    void UpdatePrevData();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_type_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_rate_ = 0.135f;
    float scroll_sensitivity_ = 1.0f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointer_start_local_;
    Vector2 content_start_position_;
    Vector2 prev_position_;
    Bounds prev_content_bounds_;
    Bounds prev_view_bounds_;
    // The last bounds worked out, kept while no pose, rect or target moved (every frame asks at rest).
    mutable uint64_t bounds_scene_version_ = 0;
    mutable uint64_t bounds_layout_version_ = 0;
    mutable const RectTransform* bounds_view_ = nullptr;
    mutable const RectTransform* bounds_content_ = nullptr;
    mutable Bounds kept_view_;
    mutable Bounds kept_content_;
};

}  // namespace engine
