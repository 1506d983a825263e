#pragma once
// The big card of the coins in the chest reveal: the amount, and the balance counting up once the coins
// flown from the card reach the counter. 0.7 s after showing, the coin burst starts (90 x 90 coins shrinking
// to 70 x 70); at the first arrival ("Msg_FirstArrive") the total counts in 2 s from what it shows to the
// balance (or to `from` + the amount when the five-chest reveal set `from`), with the counting sound.
#include <cstdint>
#include <memory>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxBigCard.h"
#include "shell/UICoinAnimation.h"

class OpenBoxCoinPanel : public OpenBoxBigCard {
public:
    int64_t from = -1;  // -1: derived from the balance
    engine::Text* nameTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::Text* totalTxt = nullptr;
    engine::AudioSource* source = nullptr;
    UICoinAnimation* anim = nullptr;
    std::shared_ptr<engine::Sprite> coinSprite;
    engine::RectTransform* SpawnPos = nullptr;
    engine::RectTransform* DstPosCoin = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnFlyAway() override;

private:
    void Fly();
    void OnFirstArrive(const MsgData&);
    bool counting_ = false;
};
