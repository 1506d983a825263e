#pragma once
// Sweeps a highlight across the frame that clips it, then rests, for as long as the component lives.
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/UIBehaviour.h"

class MoveLight : public engine::UIBehaviour {
public:
    enum DirectionEnum { Left2Right = 0, Right2Left = 1, Top2Bottom = 2, Bottom2Top = 3 };

    // Seconds of rest between sweeps.
    float _rate = 1.0f;
    engine::Ease _easeType = engine::Ease::Linear;
    engine::RectTransform* myTrans = nullptr;
    std::shared_ptr<engine::Sequence> seq;
    engine::RectTransform* _light = nullptr;
    float _duration = 0.0f;
    DirectionEnum _direction = Left2Right;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
