/*
 * Keeps a scene object's pose relative to its parent and derives the world pose from the parent
 * chain. Setters write the local values and mark the subtree stale; the world matrix and its
 * inverse are rebuilt only when next asked for, parents first. World setters convert their
 * argument into the parent's space and go through the local setters. The hierarchy itself belongs
 * to GameObject and Engine, which the parent, child and sibling methods consult.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneVersion.h"

namespace engine {

namespace {
// Wraps an angle into [0, 360): 370 gives 10 and -30 gives 330. The last test is needed because
// adding 360 to a tiny negative value rounds to exactly 360, which must become 0.
float Norm360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
Vector3 Norm360(const Vector3& v) { return {Norm360(v.x), Norm360(v.y), Norm360(v.z)}; }
}  // namespace

// Marks this node and its descendants for a rebuild of their matrices. With force the walk also
// passes through nodes that are already stale, for changes after which the rule below may not
// hold.
void Transform::MarkWorldDirty(bool force) {
    SceneVersion::Bump();
    // A stale node never has fresh descendants (a child's refresh refreshes its parent
    // first), so the walk can stop at the first stale node.
    if (world_dirty_ && !force) return;
    world_dirty_ = true;
    inverse_dirty_ = true;
    GameObject* go = gameObject();
    if (!go) return;
    for (int i = 0; i < go->childCount(); ++i) go->child(i)->transform()->MarkWorldDirty(force);
}

void Transform::SetLocalPosition(const Vector3& p) {
    local_position_ = p;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    local_rotation_ = q.normalized();
    // The previous triple is an input here, so it must still be the old one when this runs.
    local_euler_ = Quaternion::EulerNearest(local_rotation_, local_euler_);
    MarkWorldDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& e) {
    // The stored triple is wrapped, so setting 370 reads back as 10, while the quaternion
    // describes the same orientation either way.
    local_euler_ = Norm360(e);
    local_rotation_ = Quaternion::Euler(e);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    local_scale_ = s;
    MarkWorldDirty();
}

// Uses the parent's matrix only, so reading a position leaves this node's own cached matrix as it
// was.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(local_position_) : local_position_;
}


void Transform::SetPosition(const Vector3& pos) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(pos) : pos);
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    const Transform* p = parent();
    // Solves parent * local = q for local, hence the inverse on the left.
    SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const {
    // Without a parent the kept triple is the world one, so its continuity survives; under a
    // parent the angles are derived anew from the quaternion.
    if (!parent()) return local_euler_;
    return rotation().eulerAngles();
}

void Transform::SetEulerAngles(const Vector3& e) {
    if (!parent()) {
        SetLocalEulerAngles(e);
        return;
    }
    SetRotation(Quaternion::Euler(e));
}

// Multiplies the scales component by component up the chain and ignores rotations, so it is exact
// only while rotated parents scale uniformly.
Vector3 Transform::lossyScale() const {
    Vector3 s = local_scale_;
    for (const Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->local_scale_);
    return s;
}

void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

// Multiplying on the right turns about the object's own axes, on the left about the world's. The
// same holds for the axis and angle overload.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(local_rotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion r = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(local_rotation_ * r);
    else
        SetRotation(r * rotation());
}

// Swings the position around the point and turns the object by the same rotation: half a turn
// about the y axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion r = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

// In Self space the offset is rotated but not scaled, so the distance moved in the world equals
// the length of t.
void Transform::Translate(const Vector3& t, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(t));
    else
        SetPosition(position() + t);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (world_dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
        const Transform* p = parent();
        // Asking the parent first refreshes every stale ancestor, which is what lets
        // MarkWorldDirty stop at a stale node.
        world_ = p ? p->localToWorldMatrix() * local : local;
        world_dirty_ = false;
        inverse_dirty_ = true;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    if (world_dirty_ || inverse_dirty_) {
        world_inverse_ = localToWorldMatrix().inverse();
        // Cleared only after the call above, because rebuilding the world matrix sets this flag
        // again.
        inverse_dirty_ = false;
    }
    return world_inverse_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject()->child(index);
    return c ? c->transform() : nullptr;
}

// Resolves the first name here and hands the rest of the path to that child. If the rest is not
// found there, the search goes on with later siblings of the same name, so "a/b" can match under a
// second "a".
Transform* Transform::Find(const std::string& name) const {
    auto slash = name.find('/');
    std::string head = slash == std::string::npos ? name : name.substr(0, slash);
    for (auto& c : gameObject()->children_) {
        if (c->IsAlive() && c->name() == head) {
            if (slash == std::string::npos) return c->transform();
            if (Transform* t = c->transform()->Find(name.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    const auto& siblings = Engine::SiblingsOf(go);
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == go) return static_cast<int>(i);
    return 0;
}

// The index is the final place, counted after the object has been taken out: moving A to 1 in A,
// B, C gives B, A, C. Values out of range are clamped, which SetAsLastSibling relies on.
void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto& siblings = Engine::SiblingsOf(go);
    int from = GetSiblingIndex();
    int count = static_cast<int>(siblings.size());
    index = std::clamp(index, 0, count - 1);
    if (index == from) return;
    auto moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself, so SetParent also refuses to make an object its own
// parent.
bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == go->parent()) {
        SetAsLastSibling();
        return;
    }
    // A parent cannot become its own descendant.
    if (newParent && newParent->IsChildOf(this)) return;
    // The world pose comes from the parent chain, so it has to be read before Engine::Reparent
    // changes that chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Engine::Reparent(go, target);
    MarkWorldDirty(true);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is practically zero the world value is kept instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // The scale above was written directly, without a setter, so the subtree is marked once more
    // before the hook runs.
    MarkWorldDirty(true);
    OnParentChanged();
}

// Copies the Euler triple along with the quaternion, so the angles read back unchanged. The mark
// is forced because a new transform starts out stale, and a plain one would stop here without
// reaching the children.
void Transform::CopyPoseFrom(const Transform* other) {
    if (!other) return;
    local_position_ = other->local_position_;
    local_rotation_ = other->local_rotation_;
    local_euler_ = other->local_euler_;
    local_scale_ = other->local_scale_;
    MarkWorldDirty(true);
}

}  // namespace engine
