#pragma once
// One gift box of the gift level's shelf: burst by an arrow (ShowBoom) and whole again on the queued
// "Msg_GiftBoxRefresh".
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Renderer.h"
#include "shell/funmsg.h"

class MSGCenter;

class Gift : public engine::MonoBehaviour {
public:
    int score = 0;
    bool isDie = false;
    engine::MeshRenderer* mesh = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBoom();
    void OnRefreshBox(const MsgData& data);

private:
    engine::Handle<MSGCenter> centre_;
};
