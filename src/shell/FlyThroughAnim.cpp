/*
 * Awake records each RectTransform child with its anchored position, OnEnable builds a looping
 * sequence from those records, and OnDisable kills it. childTrans and initPos run in parallel, so
 * index k means the same child in both.
 */
#include "shell/FlyThroughAnim.h"

#include "engine/tween/UITweens.h"

namespace Morvik::Common::Utility {

using engine::Vector2;

void FlyThroughAnim::Awake() {
    childTrans.clear();
    initPos.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(transform()->GetChild(i));
        if (!child) continue;
        childTrans.push_back(child);
        initPos.push_back(child->anchoredPosition());
    }
}

void FlyThroughAnim::OnEnable() {
    Vector2 offset(posOffset, 0.0f);
    // Starts from the recorded places, not the current ones, so that a child stopped in mid-flight
    // does not drift when the component is enabled again.
    for (size_t k = 0; k < childTrans.size(); ++k) childTrans[k]->SetAnchoredPosition(initPos[k] + offset);
    animSeq = engine::DOTween::Sequence();
    for (size_t k = 0; k < childTrans.size(); ++k) {
        float enter = static_cast<float>(k) * enterDelay;
        animSeq->Insert(enter,
                        engine::DOAnchorPos(childTrans[k], initPos[k], enterDuration)->SetEase(enterType));
        // With the default values, child 2 enters at 0.2 s, arrives at 0.7 s and leaves from 1.7 s
        // to 2.2 s.
        animSeq->Insert(
            enter + enterDuration + enterStay,
            engine::DOAnchorPos(childTrans[k], initPos[k] - offset, enterDuration)->SetEase(leaveType));
    }
    animSeq->SetLoops(-1, engine::LoopType::Restart);
}

void FlyThroughAnim::OnDisable() {
    if (animSeq) animSeq->Kill();
    animSeq.reset();
}

}  // namespace Morvik::Common::Utility
