/*
 * Shows one of two hints by mode and stays on the back-key stack from Start until it is destroyed.
 */
#include "campaign/GuidePanel.h"

#include "shell/MsgDefine.h"

void GuidePanel::Awake() {
    ListenQueued(MsgDefine::Msg_RemoveGuide, &GuidePanel::OnRemoveGuide);
}

void GuidePanel::Start() {
    if (bowsight) bowsight->SetActive(mode == 1);
    if (wind) wind->SetActive(mode != 1);
    LayerOderManager::GetInstance().Push(this);
    pushed_ = true;
}

void GuidePanel::OnDestroy() {
    // Current() may be null here, and a panel destroyed before its Start was never pushed, so both
    // cases skip the removal.
    if (pushed_)
        if (LayerOderManager* manager = LayerOderManager::Current()) manager->Remove(this);
}

void GuidePanel::OnRemoveGuide(const MsgData&) {
    StartCoroutine(RemoveLater());
}

engine::Routine GuidePanel::RemoveLater() {
    co_await engine::WaitForSeconds(0.1f);
    engine::Object::Destroy(gameObject());
}
