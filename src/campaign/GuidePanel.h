#pragma once
// A tip overlay a window template may carry: the sight hint (mode 1) or the wind hint. It swallows the back
// key while it is the newest panel and goes away 0.1 s after the queued "Msg_RemoveGuide".
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "shell/LayerOderManager.h"
#include "shell/Subscriptions.h"

class GuidePanel : public engine::MonoBehaviour, public LayerOderInterface, public Subscriptions {
public:
    engine::GameObject* bowsight = nullptr;
    engine::GameObject* wind = nullptr;
    int mode = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnBack() override {}

    void OnRemoveGuide(const MsgData& data);
    engine::Routine RemoveLater();

private:
    bool pushed_ = false;
};
