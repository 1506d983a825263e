/*
 * Builds ready-made tweens for transforms and cameras. Each shortcut pairs a getter and a setter
 * over one property and hands them to DOTween or to a plugin factory, then sets the animated
 * object as the tween's target. The lambdas hold that object as a raw pointer, so the target is
 * what ends the tween before they could touch a destroyed object. The start value is read through
 * the getter at startup, after the delay, not when the shortcut is called.
 */
#include "engine/tween/TweenExtensions.h"

#include "engine/tween/TweenPlugins.h"

namespace engine {

namespace {

// Changes the tween in place and returns the same handle, so the results of the chained setters
// can be dropped. Every transform tween here must pass through it, since the target is also what
// DOKill matches.
std::shared_ptr<Tweener> Targeted(const std::shared_ptr<Tweener>& t, Transform* target,
                                  bool snapping = false) {
    t->SetTarget(target);
    if (snapping) t->SetOptions(true);
    return t;
}

// Tweens one component of the position; axis is 0, 1 or 2 for x, y or z, and local selects both
// the getter's and the setter's space.
std::shared_ptr<Tweener> MoveAxis(Transform* t, int axis, bool local, float end, float duration,
                                  bool snapping) {
    auto getter = [t, axis, local] { return (local ? t->localPosition() : t->position())[axis]; };
    auto setter = [t, axis, local](float v) {
        // Reads the whole position again on each update and replaces one component, so tweens on
        // different axes can run together. If a y tween has moved the object to (0, 5, 0) and the
        // x tween writes 3, the result is (3, 5, 0). A position captured at creation would undo
        // the other tween's work.
        Vector3 p = local ? t->localPosition() : t->position();
        p[axis] = v;
        if (local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    };
    return Targeted(DOTween::To<float>(getter, setter, end, duration), t, snapping);
}

}  // namespace

std::shared_ptr<Tweener> DOMove(Transform* t, const Vector3& end, float duration, bool snapping) {
    // Writes all three components on every update, so a single-axis tween running at the same time
    // is overwritten or overwrites it, depending on which is applied last.
    return Targeted(DOTween::To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
                                         end, duration),
                    t, snapping);
}
std::shared_ptr<Tweener> DOMoveX(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 0, false, end, d, snap);
}
std::shared_ptr<Tweener> DOMoveY(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 1, false, end, d, snap);
}
std::shared_ptr<Tweener> DOMoveZ(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 2, false, end, d, snap);
}

std::shared_ptr<Tweener> DOLocalMove(Transform* t, const Vector3& end, float duration, bool snapping) {
    // The end value is in the parent's space, so the object still follows a parent that moves
    // during the tween.
    return Targeted(DOTween::To<Vector3>([t] { return t->localPosition(); },
                                         [t](Vector3 v) { t->SetLocalPosition(v); }, end, duration),
                    t, snapping);
}
std::shared_ptr<Tweener> DOLocalMoveX(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 0, true, end, d, snap);
}
std::shared_ptr<Tweener> DOLocalMoveY(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 1, true, end, d, snap);
}
std::shared_ptr<Tweener> DOLocalMoveZ(Transform* t, float end, float d, bool snap) {
    return MoveAxis(t, 2, true, end, d, snap);
}

std::shared_ptr<Tweener> DORotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    // The mode decides the way round: on an axis going from 350 to 10 degrees, Fast turns 20
    // degrees forward, while FastBeyond360 turns 340 degrees back.
    return Targeted(detail::MakeEulerTween([t] { return t->eulerAngles(); },
                                           [t](Vector3 v) { t->SetEulerAngles(v); }, end, duration, mode),
                    t);
}

std::shared_ptr<Tweener> DOLocalRotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    return Targeted(
        detail::MakeEulerTween([t] { return t->localEulerAngles(); },
                               [t](Vector3 v) { t->SetLocalEulerAngles(v); }, end, duration, mode),
        t);
}

std::shared_ptr<Tweener> DORotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    // Takes the shortest arc, so it cannot make a full turn; that needs DORotate with
    // FastBeyond360.
    return Targeted(DOTween::To<Quaternion>([t] { return t->rotation(); },
                                            [t](Quaternion q) { t->SetRotation(q); }, end, duration),
                    t);
}

std::shared_ptr<Tweener> DOLocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    return Targeted(DOTween::To<Quaternion>([t] { return t->localRotation(); },
                                            [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration),
                    t);
}

std::shared_ptr<Tweener> DOScale(Transform* t, const Vector3& end, float duration) {
    return Targeted(DOTween::To<Vector3>([t] { return t->localScale(); },
                                         [t](Vector3 v) { t->SetLocalScale(v); }, end, duration),
                    t);
}

std::shared_ptr<Tweener> DOScale(Transform* t, float end, float duration) {
    // Each axis starts from its own scale but ends on the same number: from (1, 2, 1) to 2, x and
    // z grow while y stays.
    return DOScale(t, Vector3(end, end, end), duration);
}

std::shared_ptr<Tweener> DOPath(Transform* t, std::vector<Vector3> path, float duration, PathType type,
                                PathMode, int resolution) {
    // Only the position is written, so the object is not turned to face along the path.
    return Targeted(
        detail::MakePathTween([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); },
                              std::move(path), duration, type, resolution),
        t);
}

std::shared_ptr<Tweener> DOLocalPath(Transform* t, std::vector<Vector3> path, float duration, PathType type,
                                     PathMode, int resolution) {
    return Targeted(
        detail::MakePathTween([t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                              std::move(path), duration, type, resolution),
        t);
}

std::shared_ptr<Tweener> DOShakeRotation(Transform* t, float duration, float strength, int vibrato,
                                         float randomness, bool fadeOut) {
    // The false is ignoreZAxis: the z angle has to shake too. It sits just before fadeOut, and two
    // bools in the wrong order would still compile.
    return Targeted(
        DOTween::Shake([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                       duration, strength, vibrato, randomness, false, fadeOut),
        t);
}

std::shared_ptr<Tweener> DOShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                                         float randomness, bool fadeOut) {
    // With a strength per axis, this Shake overload has no ignoreZAxis flag, so fadeOut follows
    // randomness directly.
    return Targeted(
        DOTween::Shake([t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); },
                       duration, strength, vibrato, randomness, fadeOut),
        t);
}

std::shared_ptr<Tweener> DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                      float elasticity) {
    // The punch is an offset, not an end value: a scale of 1 with a punch of 0.2 springs towards
    // 1.2 and ends on 1 again.
    return Targeted(DOTween::Punch([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                                   punch, duration, vibrato, elasticity),
                    t);
}

std::shared_ptr<Tweener> DOFieldOfView(Camera* c, float end, float duration) {
    auto t = DOTween::To<float>([c] { return c->fieldOfView(); }, [c](float v) { c->SetFieldOfView(v); }, end,
                                duration);
    // Targeted takes a Transform, so the target is set by hand here. It is the camera itself, and
    // DOKill must be given the camera, not its transform, to stop this tween.
    t->SetTarget(c);
    return t;
}

int DOKill(const Object* target, bool complete) {
    return DOTween::Kill(target, complete);
}

}  // namespace engine
