/*
 * Start chains two tweens into one endless sequence, and builds nothing when there is no
 * RectTransform.
 */
#include "shell/HandAct.h"

#include "engine/tween/UITweens.h"

void HandAct::Start() {
    myTransform = rectTransform();
    if (!myTransform) return;
    auto seq = engine::DOTween::Sequence();
    seq->Append(engine::DOAnchorPos(myTransform, pos1, 0.3f))
        ->Append(engine::DOAnchorPos(myTransform, pos2, 0.3f))
        ->SetLoops(-1, engine::LoopType::Restart);
}
