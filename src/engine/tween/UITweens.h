/*
 * Declares one-call tweens that fade, colour, fill, move, resize, shake and scroll UI components.
 * Each function returns the tween as a shared pointer, so the caller can configure it further or
 * hold on to it. Where snapping is offered it is off by default, and it rounds values to whole
 * numbers.
 */
#pragma once
// Tween shortcuts for the UI canvas. Each tween targets the component it works on.
#include <memory>

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// Fades the whole subtree under the group. SetAlpha clamps to 0..1, so a linear fade from 0 to 2
// reaches full alpha at half time.
std::shared_ptr<Tweener> DOFade(CanvasGroup* target, float endValue, float duration);

// Graphics (images, texts): colour, or the alpha of the current colour.
std::shared_ptr<Tweener> DOColor(Graphic* target, const Color& endValue, float duration);
// Changes this graphic alone; its children keep their own alpha, unlike with a CanvasGroup fade.
std::shared_ptr<Tweener> DOFade(Graphic* target, float endValue, float duration);
// The end value is clamped to 0..1.
std::shared_ptr<Tweener> DOFillAmount(Image* target, float endValue, float duration);

std::shared_ptr<Tweener> DOAnchorPos(RectTransform* target, const Vector2& endValue, float duration,
                                     bool snapping = false);
// Keeps whatever y is at each step, so it can be paired with DOAnchorPosY.
std::shared_ptr<Tweener> DOAnchorPosX(RectTransform* target, float endValue, float duration,
                                      bool snapping = false);
std::shared_ptr<Tweener> DOAnchorPosY(RectTransform* target, float endValue, float duration,
                                      bool snapping = false);
std::shared_ptr<Tweener> DOSizeDelta(RectTransform* target, const Vector2& endValue, float duration,
                                     bool snapping = false);
// Shakes of the anchored position (in its plane), ending where it started.
std::shared_ptr<Tweener> DOShakeAnchorPos(RectTransform* target, float duration, float strength = 100.0f,
                                          int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                          bool fadeOut = true);
// The strength has no default here, so a call with just a target and a duration picks the overload
// above.
std::shared_ptr<Tweener> DOShakeAnchorPos(RectTransform* target, float duration, const Vector2& strength,
                                          int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                          bool fadeOut = true);

// Scroll position, 0..1 per axis.
std::shared_ptr<Tweener> DONormalizedPos(ScrollRect* target, const Vector2& endValue, float duration,
                                         bool snapping = false);
// Snapping within 0..1 leaves just the two ends.
std::shared_ptr<Tweener> DOHorizontalNormalizedPos(ScrollRect* target, float endValue, float duration,
                                                   bool snapping = false);
std::shared_ptr<Tweener> DOVerticalNormalizedPos(ScrollRect* target, float endValue, float duration,
                                                 bool snapping = false);

}  // namespace engine
