/*
 * Registers for the back key at start, pops the background up after a short wait, and sends the
 * close button, the ok button and the back key down the same dismissal.
 */
#include "shell/TipsPanel.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"

void TipsPanel::Start() {
    if (text) text->SetText(txt);
    if (bg) bg->SetLocalScale(engine::Vector3::zero());
    LayerOderManager::GetInstance().Push(this);
    StartCoroutine(PopIn());
}

engine::Routine TipsPanel::PopIn() {
    co_await engine::WaitForSeconds(0.3f);
    if (bg) engine::DOScale(bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
}

void TipsPanel::Dismiss() {
    // A handle rather than a pointer, as the object may be destroyed by something else before the
    // shrink ends.
    engine::Handle<engine::GameObject> self(gameObject());
    auto sequence = engine::DOTween::Sequence();
    if (bg) sequence->Append(engine::DOScale(bg, 0.0f, 0.3f)->SetEase(engine::Ease::OutSine));
    sequence->AppendCallback([self] { engine::Object::Destroy(self.Get()); });
}

void TipsPanel::OnClickClose() {
    Dismiss();
}
void TipsPanel::OnClickOk() {
    Dismiss();
}
void TipsPanel::OnBack() {
    Dismiss();
}

void TipsPanel::OnDestroy() {
    if (LayerOderManager* manager = LayerOderManager::Current()) manager->Remove(this);
}
