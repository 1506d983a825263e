#pragma once
// One gift box of the gift level's shelf: burst by an arrow (ShowBoom) and whole again on the queued
// "Msg_GiftBoxRefresh".
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Renderer.h"
#include "shell/Subscriptions.h"

class Gift : public engine::MonoBehaviour, public Subscriptions {
public:
    int score = 0;
    bool isDie = false;
    engine::MeshRenderer* mesh = nullptr;

    void Awake() override;
    void Start() override;

    void ShowBoom();
    void OnRefreshBox(const MsgData& data);
};
