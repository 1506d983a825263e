/*
 * Start fills the text, collapses the banner to a width of 90 and widens it to 1020, while
 * CloseLater counts its 3.5 s from the same moment. Opening takes 0.2 + 0.2 s, so the open banner
 * rests for about 3.1 s.
 */
#include "shell/CompleteTip.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"

void CompleteTip::Start() {
    myTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (showTxt) showTxt->SetText(txt);
    if (myTransform) {
        myTransform->SetSizeDelta({90, 176});
        engine::DOTween::Sequence()->AppendInterval(0.2f)->Append(
            engine::DOSizeDelta(myTransform, {1020, 176}, 0.2f)->SetEase(engine::Ease::OutBack));
    }
    StartCoroutine(CloseLater());
}

engine::Routine CompleteTip::CloseLater() {
    co_await engine::WaitForSeconds(3.5f);
    if (myTransform) {
        auto shrink = engine::DOSizeDelta(myTransform, {90, 176}, 0.2f)->SetEase(engine::Ease::OutSine);
        // The wait keeps the object alive until the shrink has ended.
        co_await engine::WaitForCompletion(shrink);
    }
    engine::Object::Destroy(gameObject());
}
