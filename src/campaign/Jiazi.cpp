#include "campaign/Jiazi.h"

#include <any>

#include "campaign/SingleGameConfig.h"
#include "engine/GameObject.h"
#include "shell/MSGCenter.h"
#include "shell/MsgDefine.h"

using engine::Vector3;

Jiazi::Jiazi()
    : pos{{-1, 0, 2.1f}, {0, 0, 2.1f},   {1, 0, 2.1f},  {-1, 0, 1.26f}, {0, 0, 1.26f},
          {1, 0, 1.26f}, {-1, 0, 0.42f}, {0, 0, 0.42f}, {1, 0, 0.42f}} {}

void Jiazi::Awake() {
    centre_ = MSGCenter::GetInstance();
    centre_->Register(MsgDefine::Msg_ShowBoxEff, funmsg(this, &Jiazi::OnShowBox));
}

void Jiazi::OnDestroy() {
    if (MSGCenter* centre = centre_.Get())
        centre->Remove(MsgDefine::Msg_ShowBoxEff, funmsg(this, &Jiazi::OnShowBox));
}

void Jiazi::Start() {
    Reshuffle(pos);
    for (size_t i = 0; i < boxs.size() && i < pos.size(); ++i)
        if (boxs[i]) boxs[i]->SetLocalPosition(pos[i]);
    const float distance = SingleGameConfig::config ? SingleGameConfig::config->TargetDistance : 0.0f;
    transform()->SetPosition(Vector3(0.0f, 0.0f, distance));
}

void Jiazi::OnShowBox(const MsgData& data) {
    if (!boxeff) return;
    if (const Vector3* point = std::any_cast<Vector3>(&data)) boxeff->SetPosition(*point);
    boxeff->gameObject()->SetActive(true);
    StartCoroutine(DelayHideEff());
}

engine::Routine Jiazi::DelayHideEff() {
    co_await engine::WaitForSecondsRealtime(kEffectSeconds);
    if (boxeff) boxeff->gameObject()->SetActive(false);
}
