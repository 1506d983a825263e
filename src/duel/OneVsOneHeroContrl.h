#pragma once
// The opponent's archer in every duel mode, on a second copy of the first-person hand: it takes no touches.
// Armed (Ready), it starts its draw and releases on timers chosen for the mode; between the full draw and
// the release its aim chases a point that wanders around the centre of its target, for show only. At the
// release it computes where the arrow lands from the match (the recorded distance of a recording, the
// recorded or received shot of a friend challenge or a LAN duel), books the opponent's arrow in the match
// state and sends the shot messages the local archer sends, so the arrow, the camera and the HUD treat both
// archers alike. The hit point never depends on where the rig aims.
//
// Messages: handles "Msg_OnVertical" (full draw, while armed) and "Msg_PlayerDataGot" (the other phone's
// shot has arrived); sends "Msg_InOpration"(true) at the draw, "Msg_HitPos" (the hit point),
// "Msg_EnableTargetMove"(false) and "Msg_Shoot" at the release, "Msg_InOpration"(false) 0.5 s later.
#include <functional>

#include "data/ConfigRecords.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "shell/Subscriptions.h"

class Breath;

class OneVsOneHeroContrl : public engine::MonoBehaviour, public Subscriptions {
public:
    // A uniform draw from [min, max], both ends included; the engine's generator unless a test injects one.
    using Uniform = std::function<float(float min, float max)>;

    Breath* hand = nullptr;
    engine::Transform* myTransform = nullptr;
    BowLevel equipBow;
    SightLevel equipSight;
    ArrowLevel equipArrow;
    // Armed for a shot; the draw of this arming has not started; the full draw was reached.
    bool canOp = false;
    bool first = true;
    bool isLakai = false;
    // Scaled seconds since arming, and when the draw starts and the arrow leaves.
    float counter = 0.0f;
    float pullTime = 0.0f;
    float releaseTime = 0.0f;
    // The point the aim chases (world space), and the aim's turn-rate factor.
    engine::Vector3 despos;
    float delta = 2.0f;
    Uniform uniform;

    void SetEquipInfo(const BowLevel& bow, const SightLevel& sight, const ArrowLevel& arrow);
    // The opponent is to shoot: the mode's timers, then armed.
    void Ready();
    void UnReady();
    // The opponent's shot clock ran out: the bow back to rest.
    void TimeOut();
    // Straight ahead, bow at rest.
    void ResetPos();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnVertical(const MsgData& data);
    void OnPlayerDataGot(const MsgData& data);
    float Draw(float min, float max) const;
    engine::Routine Wander();
    engine::Routine Shoot();
    // Where the arrow lands, the ray's collider check, the grading and the booking; sends "Msg_HitPos".
    void SendDir();
};
