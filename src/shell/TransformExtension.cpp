/*
 * Overwrites one world coordinate while keeping the other two, or resets a whole pose; t must not
 * be null.
 */
#include "shell/TransformExtension.h"

using engine::Quaternion;
using engine::Vector3;

void TransformExtension::SetX(engine::Transform* t, float x) {
    Vector3 p = t->position();
    t->SetPosition({x, p.y, p.z});
}

void TransformExtension::SetY(engine::Transform* t, float y) {
    Vector3 p = t->position();
    t->SetPosition({p.x, y, p.z});
}

void TransformExtension::SetZ(engine::Transform* t, float z) {
    Vector3 p = t->position();
    t->SetPosition({p.x, p.y, z});
}

void TransformExtension::ResetTransformWorld(engine::Transform* t) {
    t->SetPosition(Vector3::zero());
    t->SetRotation(Quaternion::identity());
    // Scale is set relative to the parent even here, so under a parent scaled by 2 the object
    // still appears at twice its size.
    t->SetLocalScale(Vector3::one());
}

void TransformExtension::ResetTransformLocal(engine::Transform* t) {
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
}
