/*
 * Builds tweens for UI components by handing a getter and a setter to DOTween::To or
 * DOTween::Shake. The lambdas read and write the live component through a plain pointer, so they
 * do not keep it alive. Targeted then records that component as the tween's target and turns on
 * snapping if asked, before the tween goes back to the caller.
 */
#include "engine/tween/UITweens.h"

namespace engine {

namespace {

// Returns the tween it was given, so a factory call can be wrapped in a return statement.
// SetOptions is not called unless snapping is asked for.
std::shared_ptr<Tweener> Targeted(const std::shared_ptr<Tweener>& t, const Object* target,
                                  bool snapping = false) {
    t->SetTarget(target);
    if (snapping) t->SetOptions(true);
    return t;
}

// The axis indexes the Vector2: 0 is x and 1 is y.
std::shared_ptr<Tweener> AnchorAxis(RectTransform* t, int axis, float end, float duration, bool snapping) {
    auto getter = [t, axis] { return t->anchoredPosition()[axis]; };
    // Reads the position afresh at each step and replaces one component, so an x tween and a y
    // tween can run together without undoing each other's moves.
    auto setter = [t, axis](float v) {
        Vector2 p = t->anchoredPosition();
        p[axis] = v;
        t->SetAnchoredPosition(p);
    };
    return Targeted(DOTween::To<float>(getter, setter, end, duration), t, snapping);
}

// The shakes work on Vector3, so the 2D position is widened here and AnchorSetter drops z again.
std::function<Vector3()> AnchorGetter(RectTransform* t) {
    return [t] { return Vector3(t->anchoredPosition()); };
}
std::function<void(Vector3)> AnchorSetter(RectTransform* t) {
    return [t](Vector3 v) { t->SetAnchoredPosition(v.ToVector2()); };
}

}  // namespace

std::shared_ptr<Tweener> DOFade(CanvasGroup* g, float end, float duration) {
    return Targeted(
        DOTween::To<float>([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration), g);
}

std::shared_ptr<Tweener> DOColor(Graphic* g, const Color& end, float duration) {
    return Targeted(
        DOTween::To<Color>([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration), g);
}

std::shared_ptr<Tweener> DOFade(Graphic* g, float end, float duration) {
    // Takes the colour anew at each step, so changes made to red, green and blue while the fade
    // runs are kept.
    auto setter = [g](float a) {
        Color c = g->color();
        c.a = a;
        g->SetColor(c);
    };
    return Targeted(DOTween::To<float>([g] { return g->color().a; }, setter, end, duration), g);
}

// Clamps the end alone: 1.5 becomes 1, while values on the way, such as an ease's overshoot, go to
// SetFillAmount as they come.
std::shared_ptr<Tweener> DOFillAmount(Image* image, float end, float duration) {
    return Targeted(
        DOTween::To<float>([image] { return image->fillAmount(); },
                           [image](float v) { image->SetFillAmount(v); }, Mathf::Clamp01(end), duration),
        image);
}

std::shared_ptr<Tweener> DOAnchorPos(RectTransform* t, const Vector2& end, float duration, bool snapping) {
    return Targeted(DOTween::To<Vector2>([t] { return t->anchoredPosition(); },
                                         [t](Vector2 v) { t->SetAnchoredPosition(v); }, end, duration),
                    t, snapping);
}

std::shared_ptr<Tweener> DOAnchorPosX(RectTransform* t, float end, float d, bool snapping) {
    return AnchorAxis(t, 0, end, d, snapping);
}

std::shared_ptr<Tweener> DOAnchorPosY(RectTransform* t, float end, float d, bool snapping) {
    return AnchorAxis(t, 1, end, d, snapping);
}

std::shared_ptr<Tweener> DOSizeDelta(RectTransform* t, const Vector2& end, float duration, bool snapping) {
    return Targeted(DOTween::To<Vector2>([t] { return t->sizeDelta(); },
                                         [t](Vector2 v) { t->SetSizeDelta(v); }, end, duration),
                    t, snapping);
}

// One strength for the whole shake; this form of Shake takes an extra flag before fadeOut. Any z
// the shake produces is lost in AnchorSetter.
std::shared_ptr<Tweener> DOShakeAnchorPos(RectTransform* t, float duration, float strength, int vibrato,
                                          float randomness, bool snapping, bool fadeOut) {
    return Targeted(DOTween::Shake(AnchorGetter(t), AnchorSetter(t), duration, strength, vibrato, randomness,
                                   true, fadeOut),
                    t, snapping);
}

// Strength per axis, so {20, 0} asks for a sideways shake.
std::shared_ptr<Tweener> DOShakeAnchorPos(RectTransform* t, float duration, const Vector2& strength,
                                          int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Targeted(DOTween::Shake(AnchorGetter(t), AnchorSetter(t), duration, Vector3(strength), vibrato,
                                   randomness, fadeOut),
                    t, snapping);
}

std::shared_ptr<Tweener> DONormalizedPos(ScrollRect* s, const Vector2& end, float duration, bool snapping) {
    return Targeted(DOTween::To<Vector2>([s] { return s->normalizedPosition(); },
                                         [s](Vector2 v) { s->SetNormalizedPosition(v); }, end, duration),
                    s, snapping);
}

// Goes through the one-axis accessors, so a vertical tween on the same ScrollRect can be run
// beside it.
std::shared_ptr<Tweener> DOHorizontalNormalizedPos(ScrollRect* s, float end, float duration, bool snapping) {
    return Targeted(
        DOTween::To<float>([s] { return s->horizontalNormalizedPosition(); },
                           [s](float v) { s->SetHorizontalNormalizedPosition(v); }, end, duration),
        s, snapping);
}

std::shared_ptr<Tweener> DOVerticalNormalizedPos(ScrollRect* s, float end, float duration, bool snapping) {
    return Targeted(DOTween::To<float>([s] { return s->verticalNormalizedPosition(); },
                                       [s](float v) { s->SetVerticalNormalizedPosition(v); }, end, duration),
                    s, snapping);
}

}  // namespace engine
