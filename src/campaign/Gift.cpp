#include "campaign/Gift.h"

#include "engine/GameObject.h"
#include "shell/MSGCenter.h"
#include "shell/MsgDefine.h"

void Gift::Awake() {
    centre_ = MSGCenter::GetInstance();
    centre_->Register(MsgDefine::Msg_GiftBoxRefresh, funmsg(this, &Gift::OnRefreshBox));
}

void Gift::OnDestroy() {
    if (MSGCenter* centre = centre_.Get())
        centre->Remove(MsgDefine::Msg_GiftBoxRefresh, funmsg(this, &Gift::OnRefreshBox));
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
