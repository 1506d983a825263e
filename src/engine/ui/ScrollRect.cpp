/*
 * Scrolls by moving the content's anchored position, judged by the bounds of content and view,
 * both in the view's local space. Drag handlers place the content from the pointer's travel since
 * the drag began. LateUpdate measures the velocity during a drag, springs or glides after it, and
 * reports changes. CalculateOffset reads the stored bounds, so UpdateBounds has to run before it
 * and again after the content moves.
 */
#include "engine/ui/ScrollRect.h"

#include <cfloat>

#include "engine/SceneVersion.h"
#include "engine/Time.h"

namespace engine {

namespace {
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}

// Makes the content bounds at least as large as the view, growing them away from the
// content's pivot.
void AdjustBounds(const Bounds& view, const Vector2& pivot, Vector3& size, Vector3& center) {
    Vector3 excess = view.size() - size;
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        // View 300, content 100 and pivot y 1: the centre drops by 200 * 0.5 = 100, so the top
        // edge stays and the growth goes downwards.
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return rectTransform();
}

void ScrollRect::ComputeBounds(Bounds& view, Bounds& content) const {
    RectTransform* vr = viewRect();
    RectTransform* c = content_.Get();
    // Poses bump the scene version and rect inputs the layout version: with neither moved, the bounds stand.
    if (bounds_scene_version_ == SceneVersion::value && bounds_layout_version_ == RectTransform::LayoutVersion() &&
        bounds_view_ == vr && bounds_content_ == c) {
        view = kept_view_;
        content = kept_content_;
        return;
    }
    ComputeBoundsNow(vr, c, view, content);
    bounds_scene_version_ = SceneVersion::value;
    bounds_layout_version_ = RectTransform::LayoutVersion();
    bounds_view_ = vr;
    bounds_content_ = c;
    kept_view_ = view;
    kept_content_ = content;
}

void ScrollRect::ComputeBoundsNow(RectTransform* vr, RectTransform* c, Bounds& view, Bounds& content) const {
    Rect r = vr ? vr->rect() : Rect();
    view = Bounds(Vector3(r.center().x, r.center().y, 0), Vector3(r.width, r.height, 0));
    if (!c || !vr) {
        content = Bounds();
        return;
    }
    Matrix4x4 toLocal = vr->worldToLocalMatrix();
    // Starts inside out, so the first corner sets both ends. Taking all four corners in view space
    // gives an enclosing box even if the content is scaled or rotated against the view.
    Vector3 mn(FLT_MAX, FLT_MAX, FLT_MAX), mx(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 p = toLocal.MultiplyPoint3x4(corner);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    content = Bounds();
    content.SetMinMax(mn, mx);
    Vector3 size = content.size(), center = content.center;
    // Once padded, content smaller than the view has no hidden part left to scroll.
    AdjustBounds(view, c->pivot(), size, center);
    content = Bounds(center, size);
}

void ScrollRect::UpdateBounds() {
    ComputeBounds(view_bounds_, content_bounds_);
}

// Returns the shift that brings the content, once moved by delta, back to covering the view. View
// 0..300 and content 0..500 moved by 40 leave a gap of 40 at the low end, so the offset is -40. A
// disabled axis gives 0, and the 0.001 margin keeps rounding from counting as a gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movement_type_ == MovementType::Unrestricted) return offset;
    Vector3 mn = content_bounds_.min(), mx = content_bounds_.max();
    if (horizontal_) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = view_bounds_.max().x - mx.x;
        float minOffset = view_bounds_.min().x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = view_bounds_.max().y - mx.y;
        float minOffset = view_bounds_.min().y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Resistance past an edge: the result grows ever more slowly and stays below the view size. An
// overshoot of 100 in a view of 300 gives about 46.5. The sign follows the overshoot, and an empty
// view returns early to avoid dividing by zero.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    return (1.0f - (1.0f / ((Mathf::Abs(overStretching) * 0.55f / viewSize) + 1.0f))) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its present value whatever the caller asks for.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedAxis(int axis) const {
    // Works on local copies, so a mere query does not alter the stored bounds that LateUpdate
    // compares.
    Bounds view, content;
    ComputeBounds(view, content);
    float cs = content.size()[axis], vs = view.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return view.min()[axis] > content.min()[axis] ? 1.0f : 0.0f;
    // View 300 from 0 and content 500 from -50: 50 of the 200 hidden units are passed, giving
    // 0.25.
    return (view.min()[axis] - content.min()[axis]) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return NormalizedAxis(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return NormalizedAxis(1);
}
Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = content_bounds_.size()[axis] - view_bounds_.size()[axis];
    // Where the content's low edge must lie: value 0.25 with 200 hidden puts it 50 below the
    // view's. The anchored position then moves by the distance from the present edge to that one.
    float contentMin = view_bounds_.min()[axis] - value * hidden;
    Vector2 anchored = c->anchoredPosition();
    float target = anchored[axis] + contentMin - content_bounds_.min()[axis];
    if (Mathf::Abs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        c->SetAnchoredPosition(anchored);
        // Otherwise a glide still running would carry the content away from the position just set.
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing on gliding content stops it, even if no drag follows.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsActive()) return;
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    pointer_start_local_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr,
                                                             pointer_start_local_);
    // OnDrag adds the pointer's whole travel to this start instead of summing steps, so
    // rubber-band corrections do not build up from event to event.
    content_start_position_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !IsActive()) return;
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, local))
        return;
    UpdateBounds();
    Vector2 position = content_start_position_ + (local - pointer_start_local_);
    // The stored bounds belong to the present position, so the wanted one is passed as a
    // difference from it.
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movement_type_ == MovementType::Elastic) {
        // Adding the offset has put the content back on the edge; this lets it out again by the
        // damped amount. Dragged 100 past the low end of a 300 view, the offset is -100 and the
        // content ends about 46.5 past the edge. A clamped view skips this and stays on the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view_bounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view_bounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is left as it is, for LateUpdate to glide with.
    dragging_ = false;
}

// Keeps a drag or glide from resuming when the component is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content_.Get();
    prev_position_ = c ? c->anchoredPosition() : Vector2::zero();
    prev_view_bounds_ = view_bounds_;
    prev_content_bounds_ = content_bounds_;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // With no time passed nothing moves, and the velocity below would divide by zero.
    if (dt > 0.0f) {
        if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                // Past an edge the spring takes over this axis even without inertia. SmoothDamp
                // starts from the current velocity and hands back the new one, so a glide runs
                // smoothly into the spring.
                if (movement_type_ == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = velocity_[axis];
                    position[axis] = Mathf::SmoothDamp(c->anchoredPosition()[axis],
                                                       c->anchoredPosition()[axis] + offset[axis], speed,
                                                       elasticity_, Mathf::Infinity, dt);
                    if (Mathf::Abs(speed) < 1.0f) speed = 0.0f;
                    velocity_[axis] = speed;
                } else if (inertia_) {
                    // Raising the rate to the elapsed time makes the decay independent of the
                    // frame rate: at 0.135, a velocity of 1000 is 135 after one second however
                    // many frames that took. Decay alone never gets to zero, hence the cut-off
                    // below 1.
                    velocity_[axis] *= Mathf::Pow(deceleration_rate_, dt);
                    if (Mathf::Abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0.0f;
                }
            }
            if (movement_type_ == MovementType::Clamped) {
                // Corrected before the position is written, so a clamped view does not show the
                // overshoot even for a frame.
                offset = CalculateOffset(position - c->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            Vector2 newVelocity = (c->anchoredPosition() - prev_position_) / dt;
            // Blends in part of the latest speed, a fifth at a dt of 0.02, so one jerky frame does
            // not decide the release velocity. Holding the pointer still lets it fade towards
            // zero.
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
        }
    }
    if (!SameBounds(view_bounds_, prev_view_bounds_) || !SameBounds(content_bounds_, prev_content_bounds_) ||
        c->anchoredPosition() != prev_position_) {
        // Listeners run before the previous state is stored, so a normalised position they set
        // here does not by itself count as another change next frame.
        onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

}  // namespace engine
