#pragma once
// The container's children fly in from the right one after another, rest, and fly out to the left, over
// and over while the component is enabled.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Morvik::Common::Utility {

class FlyThroughAnim : public engine::MonoBehaviour {
public:
    // UI units right of its place from which a child flies in (and left of it to which it flies out).
    float posOffset = 1000.0f;
    float enterDelay = 0.1f;
    float enterDuration = 0.5f;
    float enterStay = 1.0f;
    engine::Ease enterType = engine::Ease::OutExpo;
    engine::Ease leaveType = engine::Ease::InExpo;
    // The children, in child order, and their anchored positions when the component was created.
    std::vector<engine::RectTransform*> childTrans;
    std::vector<engine::Vector2> initPos;
    std::shared_ptr<engine::Sequence> animSeq;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Morvik::Common::Utility
