/*
 * Awake finds the text that Start animates; without one no sequence is built.
 */
#include "shell/TextFade.h"

#include "engine/tween/UITweens.h"

void TextFade::Awake() {
    txt = GetComponent<engine::Text>();
}

void TextFade::Start() {
    if (!txt) return;
    auto seq = engine::DOTween::Sequence();
    seq->Append(engine::DOFade(txt, 0.3f, 0.8f)->SetEase(engine::Ease::Linear))
        ->Append(engine::DOFade(txt, 1.0f, 0.8f)->SetEase(engine::Ease::Linear))
        ->SetLoops(-1, engine::LoopType::Restart);
}
