#pragma once
// The part every big card of the chest reveal shares: the card it shows, and its flight away. The reveal
// sends "Msg_CardFlyAway" whenever the card on show must leave; the first one a card hears hides its effects,
// plays "EquipFlyAway_anim" (the card rises and fades) and destroys the card 0.2 s later; later ones are
// ignored. A card listens from its creation to its destruction.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "rewards/OpenBoxReward.h"
#include "shell/Subscriptions.h"

class OpenBoxBigCard : public engine::MonoBehaviour, public Subscriptions {
public:
    // Set by the reveal right after making the card, before its first frame.
    OpenBoxOneCard data;
    bool flyAway = false;
    engine::Animator* cardAnim = nullptr;  // the card's own animator

    static constexpr float kFlyAwaySeconds = 0.2f;
    // The wait between a card's showing and its animation.
    static constexpr float kAnimateDelay = 0.7f;

    void Awake() override;

protected:
    // Hides what must not fly with the card.
    virtual void OnFlyAway() {}

private:
    void OnCardFlyAway(const MsgData&);
};
