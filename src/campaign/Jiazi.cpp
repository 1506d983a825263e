/*
 * Shuffles the slot positions at start, lays the boxes on them and places the shelf at the level's
 * distance. Each box message then shows the one shared effect, and a routine hides it.
 */
#include "campaign/Jiazi.h"


#include "campaign/SingleGameConfig.h"
#include "engine/GameObject.h"
#include "shell/MsgDefine.h"

using engine::Vector3;

Jiazi::Jiazi()
    : pos{{-1, 0, 2.1f}, {0, 0, 2.1f},   {1, 0, 2.1f},  {-1, 0, 1.26f}, {0, 0, 1.26f},
          {1, 0, 1.26f}, {-1, 0, 0.42f}, {0, 0, 0.42f}, {1, 0, 0.42f}} {}

void Jiazi::Awake() {
    ListenQueued(MsgDefine::Msg_ShowBoxEff, &Jiazi::OnShowBox);
}

void Jiazi::Start() {
    Reshuffle(pos);
    // The shorter list sets the end; a null box still uses up its slot, leaving it empty.
    for (size_t i = 0; i < boxs.size() && i < pos.size(); ++i)
        if (boxs[i]) boxs[i]->SetLocalPosition(pos[i]);
    const float distance = SingleGameConfig::config ? SingleGameConfig::config->TargetDistance : 0.0f;
    transform()->SetPosition(Vector3(0.0f, 0.0f, distance));
}

void Jiazi::OnShowBox(std::optional<Vector3> point) {
    if (!boxeff) return;
    if (point) boxeff->SetPosition(*point);
    boxeff->gameObject()->SetActive(true);
    StartCoroutine(DelayHideEff());
}

engine::Routine Jiazi::DelayHideEff() {
    co_await engine::WaitForSecondsRealtime(kEffectSeconds);
    if (boxeff) boxeff->gameObject()->SetActive(false);
}
