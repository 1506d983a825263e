/*
 * Runs the coin card in two steps: Start shows the earlier balance and schedules Fly, and the
 * count waits for the first arrival message, so that number and coins stay in time.
 */
#include "rewards/OpenBoxCoinPanel.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "shell/MessageDefine.h"
#include "shell/NumberChange.h"
#include "shell/SoundManager.h"

void OpenBoxCoinPanel::Awake() {
    // Subscribes the card to the fly-away message; without this call it would not leave.
    OpenBoxBigCard::Awake();
    Listen(MessageDefine::Msg_FirstArrive, &OpenBoxCoinPanel::OnFirstArrive);
}

void OpenBoxCoinPanel::Start() {
    if (numTxt) numTxt->SetText(std::to_string(data.count));
    if (nameTxt) nameTxt->SetText(engine::LocalizationManager::GetTranslation("coins"));
    const int64_t before = from >= 0 ? from : UserData::GetInstance()->GetCoin() - data.count;
    if (totalTxt) totalTxt->SetText(engine::Format("{0:N0}", before));
    Invoke("Fly", kAnimateDelay, [this] { Fly(); });
}

void OpenBoxCoinPanel::Fly() {
    if (!anim) return;
    anim->gameObject()->SetActive(true);
    const engine::Vector3 spawn = SpawnPos ? SpawnPos->position() : transform()->position();
    const engine::Vector3 dst = DstPosCoin ? DstPosCoin->position() : transform()->position();
    anim->Animate(false, coinSprite, spawn, dst, {90, 90}, {70, 70});
}

void OpenBoxCoinPanel::OnFirstArrive(const MsgData&) {
    // Later arrivals must not restart the count, nor may one begin on a card that is leaving.
    if (counting_ || flyAway || !totalTxt) return;
    counting_ = true;
    // With from set, the balance may already hold coins of chests not yet shown, so the target is
    // from plus this card: 1000 and 50 give 1050.
    const int64_t to = from >= 0 ? from + data.count : UserData::GetInstance()->GetCoin();
    if (auto* counter = totalTxt->GetComponent<NumberChange>()) counter->Change(to, 2.0, "", nullptr);
    if (source && SoundManager::GetInstance()->isEffectOpen()) source->Play();
}

void OpenBoxCoinPanel::OnFlyAway() {
    if (source) source->Stop();
    if (anim) anim->gameObject()->SetActive(false);
}

void OpenBoxCoinPanel::OnDestroy() {
    if (source) source->Stop();
}
