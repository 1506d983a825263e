#pragma once
// Tween shortcuts for transforms and cameras. Each tween targets the transform: it dies silently with it,
// and DOKill / DOTween::Kill(transform) stop it. "From" forms: call From() on the result.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

std::shared_ptr<Tweener> DOMove(Transform* target, const Vector3& endValue, float duration,
                                bool snapping = false);
std::shared_ptr<Tweener> DOMoveX(Transform* target, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> DOMoveY(Transform* target, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> DOMoveZ(Transform* target, float endValue, float duration, bool snapping = false);
std::shared_ptr<Tweener> DOLocalMove(Transform* target, const Vector3& endValue, float duration,
                                     bool snapping = false);
std::shared_ptr<Tweener> DOLocalMoveX(Transform* target, float endValue, float duration,
                                      bool snapping = false);
std::shared_ptr<Tweener> DOLocalMoveY(Transform* target, float endValue, float duration,
                                      bool snapping = false);
std::shared_ptr<Tweener> DOLocalMoveZ(Transform* target, float endValue, float duration,
                                      bool snapping = false);

// Euler angles in degrees; Fast takes the shorter way on each axis.
std::shared_ptr<Tweener> DORotate(Transform* target, const Vector3& endValue, float duration,
                                  RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> DOLocalRotate(Transform* target, const Vector3& endValue, float duration,
                                       RotateMode mode = RotateMode::Fast);
std::shared_ptr<Tweener> DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration);
std::shared_ptr<Tweener> DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue,
                                                 float duration);

// Local scale.
std::shared_ptr<Tweener> DOScale(Transform* target, const Vector3& endValue, float duration);
std::shared_ptr<Tweener> DOScale(Transform* target, float endValue, float duration);

// Through `path` (the current position is the start point), at constant speed.
std::shared_ptr<Tweener> DOPath(Transform* target, std::vector<Vector3> path, float duration,
                                PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                                int resolution = 10);
std::shared_ptr<Tweener> DOLocalPath(Transform* target, std::vector<Vector3> path, float duration,
                                     PathType pathType = PathType::Linear,
                                     PathMode pathMode = PathMode::Full3D, int resolution = 10);

// Shakes of the local Euler angles, ending on the start rotation.
std::shared_ptr<Tweener> DOShakeRotation(Transform* target, float duration, float strength = 90.0f,
                                         int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
std::shared_ptr<Tweener> DOShakeRotation(Transform* target, float duration, const Vector3& strength,
                                         int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// Springs the local scale towards scale + punch and back.
std::shared_ptr<Tweener> DOPunchScale(Transform* target, const Vector3& punch, float duration,
                                      int vibrato = 10, float elasticity = 1.0f);

// Vertical field of view in degrees.
std::shared_ptr<Tweener> DOFieldOfView(Camera* target, float endValue, float duration);

// Kills every tween whose target is `target`; returns how many.
int DOKill(const Object* target, bool complete = false);

}  // namespace engine
