#pragma once
// Shorthands on transforms: replace one world coordinate, reset a pose.
#include "engine/GameObject.h"
#include "engine/Transform.h"

class TransformExtension {
public:
    static void SetX(engine::Transform* t, float x);
    static void SetY(engine::Transform* t, float y);
    static void SetZ(engine::Transform* t, float z);
    // World position zero, world rotation identity, local scale one.
    static void ResetTransformWorld(engine::Transform* t);
    // Local position zero, local rotation identity, local scale one.
    static void ResetTransformLocal(engine::Transform* t);
};
