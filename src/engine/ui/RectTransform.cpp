/*
 * Turns anchors, pivot, size delta and anchored position into a local rect and a local position,
 * and keeps both right for the rects below. Setters of rect inputs share one order: Sync takes in
 * outside moves, the old rect is read, the input changes, InputsChanged drops kept rects, and
 * Apply writes the local position. Apply re-places the children only if the rect differs from the
 * old one, so that one must be read before the input changes. Rects are worked out lazily, a
 * stretched one from its parent's, and kept until marked stale.
 */
#include "engine/ui/RectTransform.h"

#include "engine/SceneVersion.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
// Each axis has its own factor, as the pivot's x and y differ.
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vector2 Mul(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
bool Stretches(const Vector2& mn, const Vector2& mx) {
    return mn.x != mx.x || mn.y != mx.y;
}
}  // namespace

// With no parent, or a plain transform as parent, the rect is empty at the origin: every anchor
// falls on that origin and stretching adds nothing.
Rect RectTransform::ParentRect() const {
    Transform* up = parent();
    if (!up) return {};
    if (auto* p = detail::CastComponent<RectTransform>(up)) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    if (!rect_stale_) return rect_cache_;
    // Anchored to a point, the size is the size delta whatever the parent's rect.
    Vector2 size = size_delta_;
    // The size delta is added to the part of the parent the anchors span: a 400 wide parent,
    // anchors at 0.25 and 0.75 and a delta of 20 give 200 + 20 = 220.
    if (Stretches(anchor_min_, anchor_max_)) size += Mul(ParentRect().size(), anchor_max_ - anchor_min_);
    // The pivot is the local origin, so a 200 by 100 rect with pivot (0.5, 0) starts at (-100, 0).
    rect_cache_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rect_stale_ = false;
    return rect_cache_;
}

void RectTransform::InputsChanged() {
    ++layout_version_;
    MarkRectsStale();
}

void RectTransform::MarkRectsStale() {
    // A rect is worked out only after its parent's, so below a stale rect every rect that follows it is
    // stale already. A child anchored to a point does not follow its parent's rect (a carousel's content
    // resized once per page added would otherwise make every page's subtree stale each time).
    if (rect_stale_) return;
    rect_stale_ = true;
    const int n = childCount();
    for (int i = 0; i < n; ++i)
        if (auto* c = detail::CastComponent<RectTransform>(GetChild(i)); c && Stretches(c->anchor_min_, c->anchor_max_))
            c->MarkRectsStale();
}

// Adds the distance between the current local position and the one last applied: applied x 10, now
// 15, moves the anchored x by 5. A second call finds no difference. It has to run before Apply,
// which overwrites the local position from the anchored one and would lose the move.
void RectTransform::Sync() const {
    Vector3 lp = localPosition();
    if (lp.x == applied_local_.x && lp.y == applied_local_.y) return;
    anchored_ += Vector2(lp.x, lp.y) - applied_local_;
    applied_local_ = {lp.x, lp.y};
}

void RectTransform::Apply(const Rect& before) {
    Rect p = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction. In a 400 wide parent
    // with a centred pivot, both anchors at x 1 give -200 + 400 = 200, and an anchored x of -10
    // puts the object at 190.
    Vector2 ref = p.position() + Mul(p.size(), Lerp2(anchor_min_, anchor_max_, pivot_));
    Vector2 local = ref + anchored_;
    Vector3 lp = localPosition();
    // Re-placed where it stands (a sibling's or the parent's size changed), the object and its subtree keep
    // their world poses.
    if (local.x != lp.x || local.y != lp.y) SetLocalPosition({local.x, local.y, lp.z});
    // Read back from the transform, so the exact comparison in Sync sees no move.
    applied_local_ = {localPosition().x, localPosition().y};
    Rect now = rect();
    last_size_ = now.size();
    if (now != before) ApplyChildren();
}

void RectTransform::ApplyChildren() {
    int n = childCount();
    for (int i = 0; i < n; ++i) {
        auto* c = detail::CastComponent<RectTransform>(GetChild(i));
        if (!c) continue;
        // A child moved through its plain Transform must have that move taken in before Apply
        // rewrites its position.
        c->Sync();
        Rect cr = c->rect();
        // The child's own rect already follows ours; re-place it and, if it stretches,
        // its children in turn.
        c->Apply(cr);
        // The rect passed to Apply was already worked out from the new parent, so Apply sees no
        // change and does not descend by itself. A child anchored to a point keeps its size, and
        // its own children stay put.
        if (Stretches(c->anchor_min_, c->anchor_max_)) c->ApplyChildren();
    }
}

// Anchored position and size delta are kept, so the rect may resize: in a 400 wide parent, a 100
// wide rect anchored at 0.5 becomes 100 + 200 = 300 wide when its minimum x goes to 0.
void RectTransform::SetAnchorMin(const Vector2& v) {
    SceneVersion::Bump();
    Sync();
    Rect before = rect();
    anchor_min_ = v;
    InputsChanged();
    Apply(before);
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    SceneVersion::Bump();
    Sync();
    Rect before = rect();
    anchor_max_ = v;
    InputsChanged();
    Apply(before);
}

// With point anchors the pivot stays where it is in the parent and the rect shifts around it: 100
// wide, going from pivot x 0.5 to 0 changes the span from -50..50 to 0..100. The size is the same
// but the rect is not, so the children are re-placed.
void RectTransform::SetPivot(const Vector2& v) {
    SceneVersion::Bump();
    Sync();
    Rect before = rect();
    pivot_ = v;
    InputsChanged();
    Apply(before);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    SceneVersion::Bump();
    Sync();
    anchored_ = v;
    // The rect does not depend on the anchored position, so passing the current one leaves the
    // children's local positions alone.
    Apply(rect());
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SceneVersion::Bump();
    Vector3 lp = localPosition();
    // The current x and y are written back unchanged, so Sync does not take this for a move.
    SetLocalPosition({lp.x, lp.y, v.z});
    SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    SceneVersion::Bump();
    Sync();
    Rect before = rect();
    size_delta_ = v;
    InputsChanged();
    Apply(before);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(size_delta_, pivot_);
}

// Moves the lower-left corner and leaves the upper-right one: the size shrinks by the change and
// the pivot moves by its share of it. With pivot 0.5 and size 100, raising the minimum x by 10
// gives size 90 and an anchored x 5 higher, so the right edge stays.
void RectTransform::SetOffsetMin(const Vector2& v) {
    SceneVersion::Bump();
    Vector2 change = v - offsetMin();
    Sync();
    Rect before = rect();
    size_delta_ -= change;
    InputsChanged();
    anchored_ += Mul(change, Vector2::one() - pivot_);
    Apply(before);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(size_delta_, Vector2::one() - pivot_);
}

// The mirror case: the size grows by the change and the pivot moves by the pivot's fraction of it,
// which keeps the lower-left corner in place.
void RectTransform::SetOffsetMax(const Vector2& v) {
    SceneVersion::Bump();
    Vector2 change = v - offsetMax();
    Sync();
    Rect before = rect();
    size_delta_ += change;
    InputsChanged();
    anchored_ += Mul(change, pivot_);
    Apply(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 sd = size_delta_;
    // Solves the size formula of rect() for the delta: 250 wanted in a 400 wide parent with
    // anchors 0.5 apart gives 250 - 200 = 50.
    sd[i] = size - ParentRect().size()[i] * (anchor_max_[i] - anchor_min_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float value = end ? 1.0f : 0.0f;
    Sync();
    Rect before = rect();
    anchor_min_[axis] = value;
    anchor_max_[axis] = value;
    size_delta_[axis] = size;
    InputsChanged();
    // Both anchors now sit on the edge, so this is the pivot's distance from it. Size 100, inset
    // 10 and pivot 0.5 give 60 from the left edge and -60 from the right. The other axis is
    // untouched.
    anchored_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply(before);
}

void RectTransform::StretchToParent() {
    Sync();
    Rect before = rect();
    anchor_min_ = Vector2::zero();
    anchor_max_ = Vector2::one();
    // Zero offsets: the corners sit on the anchors whatever the pivot.
    size_delta_ = Vector2::zero();
    InputsChanged();
    anchored_ = Vector2::zero();
    Apply(before);
}

void RectTransform::GetLocalCorners(Vector3* c) const {
    Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0.0f};
    c[1] = {r.xMin(), r.yMax(), 0.0f};
    c[2] = {r.xMax(), r.yMax(), 0.0f};
    c[3] = {r.xMax(), r.yMin(), 0.0f};
}

// The array must hold four points; it takes the local corners first and is then converted in
// place.
void RectTransform::GetWorldCorners(Vector3* c) const {
    GetLocalCorners(c);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) c[i] = m.MultiplyPoint3x4(c[i]);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c.data());
    return c;
}

void RectTransform::CopyPoseFrom(const Transform* other) {
    Transform::CopyPoseFrom(other);
    if (auto* r = dynamic_cast<const RectTransform*>(other)) {
        anchor_min_ = r->anchor_min_;
        anchor_max_ = r->anchor_max_;
        pivot_ = r->pivot_;
        size_delta_ = r->size_delta_;
        InputsChanged();
        // Read through the getter, so a move the source has not yet taken in is included.
        anchored_ = r->anchoredPosition();
    } else {
        anchored_ = Vector2::zero();
    }
    Vector3 lp = localPosition();
    // Whatever position the base call left counts as applied, so Sync will not add it as a move.
    applied_local_ = {lp.x, lp.y};
    Apply(rect());
}

// Tells from the local position which pose the reparenting kept: unchanged since the last Apply
// means the local one, otherwise the world one. Sync must not run first, as it would erase that
// difference.
void RectTransform::OnParentChanged() {
    InputsChanged();
    Vector3 lp = localPosition();
    if (lp.x == applied_local_.x && lp.y == applied_local_.y) {
        // The local pose was kept: keep the anchored layout in the new parent.
        Apply(Rect(Mathf::Infinity, 0, 0, 0));
        return;
    }
    // The world pose was kept: keep the world rect (its size and where the pivot is).
    Rect p = ParentRect();
    // The delta that gives the old size under the new parent: size 100 in a 400 wide parent with
    // anchors 0.5 apart needs 100 - 200 = -100.
    size_delta_ = last_size_ - Mul(p.size(), anchor_max_ - anchor_min_);
    InputsChanged();
    Vector2 ref = p.position() + Mul(p.size(), Lerp2(anchor_min_, anchor_max_, pivot_));
    // The reverse of Apply: the position is given and the anchored position follows from it.
    anchored_ = Vector2(lp.x, lp.y) - ref;
    applied_local_ = {lp.x, lp.y};
    last_size_ = rect().size();
    ApplyChildren();
}

void RectTransform::DriveAsRootCanvas(const Vector2& size, float scale, const Vector2& screenCenter) {
    Sync();
    Rect before = rect();
    // The canvas is driven every frame; only a real change may make every kept rect stale.
    if (anchor_min_ != Vector2::zero() || anchor_max_ != Vector2::zero() || pivot_ != Vector2(0.5f, 0.5f) ||
        size_delta_ != size) {
        anchor_min_ = anchor_max_ = Vector2::zero();
        pivot_ = {0.5f, 0.5f};
        size_delta_ = size;
        InputsChanged();
    }
    Vector3 ps = parent() ? parent()->lossyScale() : Vector3::one();
    // Under a parent scale of about zero the value is kept, not divided.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    // Cancels the parent's scale: a scale of 2 under a parent scaled 0.5 needs a local 4.
    Vector3 want(div(scale, ps.x), div(scale, ps.y), div(scale, ps.z));
    if (localScale() != want) SetLocalScale(want);
    if (rotation() != Quaternion::identity()) SetRotation(Quaternion::identity());
    Vector3 world(screenCenter.x, screenCenter.y, 0.0f);
    if (position() != world) SetPosition(world);
    Vector3 lp = localPosition();
    Rect p = ParentRect();
    Vector2 ref = p.position() + Mul(p.size(), Lerp2(anchor_min_, anchor_max_, pivot_));
    // The canvas is placed in world space, so its anchored position is worked back from there and
    // recorded as applied.
    anchored_ = Vector2(lp.x, lp.y) - ref;
    applied_local_ = {lp.x, lp.y};
    Rect now = rect();
    last_size_ = now.size();
    if (now != before) ApplyChildren();
}

// ---------------------------------------------------------------- RectTransformUtility

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint, const Camera*,
                                                              Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!rect) return false;
    Vector3 normal = rect->rotation() * Vector3::forward();
    // Seen edge-on, the plane is parallel to the view line and the division below has no usable
    // result.
    if (std::fabs(normal.z) < 1e-6f) return false;
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    // Distance along z from the screen point to the plane; for an unrotated rect at z 5 it is 5.
    float t = Vector3::Dot(rect->position() - origin, normal) / normal.z;
    worldPoint = origin + Vector3(0.0f, 0.0f, t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screenPoint, const Camera* cam,
                                                              Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Matrix4x4 toLocal = rect->worldToLocalMatrix();
    if (toLocal.m[15] == 0.0f) return false;  // singular: a zero scale somewhere above
    Vector3 local = toLocal.MultiplyPoint3x4(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera*, const Vector3& worldPoint) {
    return {worldPoint.x, worldPoint.y};
}

RectTransform* UI::CreateObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    // The cast relies on CreateWith having made the object with a RectTransform as its transform.
    return static_cast<RectTransform*>(go->transform());
}

}  // namespace engine
