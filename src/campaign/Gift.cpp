/*
 * Hides a gift box when it bursts and brings the same object back on the refresh message, so a
 * shelf can be refilled without making new boxes.
 */
#include "campaign/Gift.h"

#include "engine/GameObject.h"
#include "shell/MsgDefine.h"

void Gift::Awake() {
    ListenQueued(MsgDefine::Msg_GiftBoxRefresh, &Gift::OnRefreshBox);
}

void Gift::Start() {
    mesh = gameObject()->GetComponent<engine::MeshRenderer>();
}

void Gift::ShowBoom() {
    isDie = true;
    gameObject()->SetActive(false);
}

void Gift::OnRefreshBox(const MsgData&) {
    if (mesh) mesh->SetEnabled(true);
    isDie = false;
    gameObject()->SetActive(true);
}
