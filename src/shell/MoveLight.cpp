/*
 * Start puts the light at one end of its travel and loops a tween to the other end, using the rect
 * that Awake fetched; OnDestroy kills the loop.
 */
#include "shell/MoveLight.h"

#include "engine/tween/UITweens.h"

using engine::Vector2;

void MoveLight::Awake() {
    myTrans = rectTransform();
}

void MoveLight::Start() {
    if (!_light || !myTrans) return;
    bool horizontal = _direction == Left2Right || _direction == Right2Left;
    // Half of both sizes: a 300 wide frame and a 100 wide light give 200, a run from -200 to 200
    // for Left2Right.
    float d = horizontal ? (_light->rect().width + myTrans->rect().width) / 2.0f
                         : (_light->rect().height + myTrans->rect().height) / 2.0f;
    float from = (_direction == Left2Right || _direction == Bottom2Top) ? -d : d;
    Vector2 start = _light->anchoredPosition();
    (horizontal ? start.x : start.y) = from;
    _light->SetAnchoredPosition(start);
    auto sweep = horizontal ? engine::DOAnchorPosX(_light, -from, _duration)
                            : engine::DOAnchorPosY(_light, -from, _duration);
    seq = engine::DOTween::Sequence();
    seq->Append(sweep->SetEase(_easeType))->AppendInterval(_rate)->SetLoops(-1, engine::LoopType::Restart);
}

void MoveLight::OnDestroy() {
    if (seq) seq->Kill();
    seq.reset();
}
