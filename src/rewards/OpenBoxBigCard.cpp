/*
 * Runs a big card's single exit: the subclass hides its extras, then the rise, the fade and the
 * delayed destroy share one duration.
 */
#include "rewards/OpenBoxBigCard.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/RectTransform.h"
#include "shell/MessageDefine.h"

void OpenBoxBigCard::Awake() {
    Listen(MessageDefine::Msg_CardFlyAway, &OpenBoxBigCard::OnCardFlyAway);
}

void OpenBoxBigCard::OnCardFlyAway(const MsgData&) {
    // A card in flight still listens, and a second message would start another rise from its
    // current height.
    if (flyAway) return;
    flyAway = true;
    OnFlyAway();
    if (cardAnim) cardAnim->Play("EquipFlyAway_anim");
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
        engine::DOAnchorPosY(rt, rt->anchoredPosition().y + 260.0f, kFlyAwaySeconds);
    if (auto* group = GetComponent<engine::CanvasGroup>()) engine::DOFade(group, 0.0f, kFlyAwaySeconds);
    engine::Object::Destroy(gameObject(), kFlyAwaySeconds);
}
