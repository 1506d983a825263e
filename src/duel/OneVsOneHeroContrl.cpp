/*
 * Acts out the opposing archer of a duel. Ready sets two moments for the arrow, and Update counts
 * towards them: at the first the draw starts, at the second SendDir settles the hit point and
 * grade and Shoot releases. Meanwhile Wander keeps moving an aim point around the target's centre
 * and LateUpdate turns the archer towards it. That turning is not what places the arrow: the point
 * comes from the recorded or received shot. Shoot clears canOp, so each arrow needs a new Ready.
 */
#include "duel/OneVsOneHeroContrl.h"

#include <algorithm>
#include <string>

#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "gameplay/Breath.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;
using engine::Vector3;

namespace {

constexpr float kWanderRadius = 0.51f;
constexpr float kRayExtra = 13.0f;
constexpr float kBaseTurnRate = 1.0f;
constexpr float kStartTurnRate = 2.0f;
// A LAN shot that has arrived is released this long after the draw began.
constexpr float kReceivedRelease = 0.2f;


}  // namespace

// Call this before Start, which reads the bow for the animation speed and the effect prefab.
void OneVsOneHeroContrl::SetEquipInfo(const BowLevel& bow, const SightLevel& sight, const ArrowLevel& arrow) {
    equipBow = bow;
    equipSight = sight;
    equipArrow = arrow;
}

float OneVsOneHeroContrl::Draw(float min, float max) const {
    return uniform ? uniform(min, max) : engine::Random::Range(min, max);
}

void OneVsOneHeroContrl::Awake() {
    myTransform = transform();
    if (engine::Transform* bones = transform()->Find("bones")) hand = bones->gameObject()->GetComponent<Breath>();
    if (!hand) engine::Debug::LogError("OneVsOneHeroContrl: no rig on the child bones");
    Listen(MessageDefine::Msg_OnVertical, &OneVsOneHeroContrl::OnVertical);
    Listen(MessageDefine::Msg_PlayerDataGot, &OneVsOneHeroContrl::OnPlayerDataGot);
}

void OneVsOneHeroContrl::Start() {
    if (hand) {
        // The opponent's bow animates one step faster than the same bow in the player's hand.
        if (auto* anim = hand->GetComponent<engine::Animator>())
            anim->SetSpeed(static_cast<float>(equipBow.pull_speed) + 1.0f);
        // Bows from id 122 up carry an effect of their own: 122 loads prefab/bow/gong_eff_122.
        if (equipBow.cate_id >= 122) {
            std::string path = "prefab/bow/gong_eff_" + std::to_string(equipBow.cate_id);
            if (engine::GameObject* eff = engine::Instantiate(engine::Resources::Load(path)))
                hand->AddBowEff(eff->transform());
        }
    }
    // Runs whether or not an arrow is pending, so an aim point is usually there when the turning
    // begins.
    StartCoroutine(Wander());
}

void OneVsOneHeroContrl::Ready() {
    switch (GameShare::CurMode) {
        case 4:
            pullTime = kReceivedRelease;
            // Holds the release back until OnPlayerDataGot shortens it.
            releaseTime = 20.0f;
            break;
        case 5: {
            std::shared_ptr<OneShotData> recorded = Config::GetOppCurrentGrade();
            if (recorded && recorded->valid) {
                pullTime = Draw(0.2f, 3.0f);
                // At least two seconds pass between draw and release: a draw at 1.5 is released
                // between 3.5 and 10.
                releaseTime = Draw(pullTime + 2.0f, 10.0f);
            } else {
                // The challenger never shot this arrow: the clock runs out first.
                pullTime = 18.0f;
                releaseTime = 20.0f;
            }
            break;
        }
        default:
            pullTime = Draw(0.2f, 3.0f);
            releaseTime = Draw(pullTime + 2.0f, 10.0f);
            break;
    }
    counter = 0.0f;
    canOp = true;
    // Lets Update start the draw once per arrow.
    first = true;
}

void OneVsOneHeroContrl::UnReady() {
    canOp = false;
    counter = 0.0f;
}

void OneVsOneHeroContrl::TimeOut() {
    if (hand) hand->Idle();
}

void OneVsOneHeroContrl::ResetPos() {
    myTransform->SetEulerAngles(Vector3::zero());
    if (hand) hand->Idle();
}

void OneVsOneHeroContrl::OnVertical(const MsgData&) {
    // Turning may begin only while an arrow is pending; the message is ignored otherwise.
    if (canOp) isLakai = true;
}

void OneVsOneHeroContrl::OnPlayerDataGot(const MsgData&) {
    // If the counter is already past this sum, the next Update releases at once.
    releaseTime = pullTime + kReceivedRelease;
}

engine::Routine OneVsOneHeroContrl::Wander() {
    for (;;) {
        // Looked up anew on each pass; without a target the last aim point stays.
        Target* target = Config::CurTarget2.Get();
        engine::Transform* centre = target ? target->GetTargetCenter(0) : nullptr;
        const float theta = Draw(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        // An even draw of the radius favours the centre: half the points fall within 0.255, a
        // quarter of the disc's area.
        const float r = Draw(0.0f, kWanderRadius);
        if (centre) despos = centre->position() + Vector3(r * std::cos(theta), r * std::sin(theta), 0.0f);
        co_await engine::WaitForSeconds(Draw(0.3f, 0.5f));
    }
}

void OneVsOneHeroContrl::Update() {
    if (!canOp) return;
    counter += engine::Time::deltaTime();
    if (counter >= releaseTime) {
        // Must precede Shoot, so that the hit point and grade are set before the release is
        // announced.
        SendDir();
        StartCoroutine(Shoot());
        counter = 0.0f;
    } else if (first && counter >= pullTime) {
        first = false;
        if (hand) hand->LaKai(false);
        // While this is true the HUD neither starts nor shows an emoji answer.
        UnsafeMsgCenter::Send(MessageDefine::Msg_InOpration, true);
    }
}

void OneVsOneHeroContrl::LateUpdate() {
    if (!canOp) {
        delta = kStartTurnRate;
        return;
    }
    if (!isLakai) return;
    const float dt = engine::Time::deltaTime();
    // Falls by one per second of aiming: 2 at the start, 1.5 after half a second, 1 from the first
    // second on.
    delta = std::max(delta - dt, kBaseTurnRate);
    const Vector3 to = despos - myTransform->position();
    // A zero vector gives LookRotation no direction.
    if (to.sqrMagnitude() <= 1e-12f) return;
    // Turns by a share of the remaining angle, so it slows as it nears the aim: at rate 2 and 60
    // frames a second, about 3.3 percent per frame.
    myTransform->SetRotation(
        engine::Quaternion::SlerpUnclamped(myTransform->rotation(), engine::Quaternion::LookRotation(to), delta * dt));
}

engine::Routine OneVsOneHeroContrl::Shoot() {
    canOp = false;
    isLakai = false;
    if (hand) hand->Shoot();
    UnsafeMsgCenter::Send(MessageDefine::Msg_EnableTargetMove, false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_Shoot);
    co_await engine::WaitForSeconds(0.5f);
    UnsafeMsgCenter::Send(MessageDefine::Msg_InOpration, false);
}

void OneVsOneHeroContrl::SendDir() {
    Target* target = Config::CurTarget2.Get();
    if (!target) {
        engine::Debug::LogError("OneVsOneHeroContrl: the opponent has no target");
        return;
    }
    const int mode = GameShare::CurMode;
    if (mode < 3 || mode > 5) return;

    Vector3 point;
    std::shared_ptr<OneShotData> received;
    if (mode == 3) {
        float r = 0.0f;
        // Rounds count from 1 and the lists from 0: round 2 with shot index 0 reads
        // rounds[1].shots[0].
        const size_t set = static_cast<size_t>(std::clamp(Config::round, 1, Config::kShootOff) - 1);
        const size_t arrow = static_cast<size_t>(std::max(Config::palyer2ShotIndex, 0));
        if (Config::resData && set < Config::resData->data.rounds.size() &&
            arrow < Config::resData->data.rounds[set].shots.size()) {
            r = Config::resData->data.rounds[set].shots[arrow];
        } else {
            // A recording that CheckData never completed: the arrow lands far outside the rings.
            engine::Debug::LogError("OneVsOneHeroContrl: the recording has no arrow for set " +
                                    std::to_string(set + 1) + " arrow " + std::to_string(arrow + 1));
            r = 1.5f;
        }
        // The recording holds only a distance from the centre; a received shot also brings its
        // angle.
        point = target->GetHitPosByDistance(r);
    } else {
        received = Config::GetOppCurrentGrade();
        if (!received) {
            engine::Debug::LogError("OneVsOneHeroContrl: no shot of the opponent to replay");
            return;
        }
        point = target->GetHitPosByDistance(received->distance, received->angle);
    }

    // The ray only tells whether a collider lies on the way; the point stays the computed one.
    Vector3 origin = myTransform->position();
    // The ray starts at the rig's crosshair, or at the archer itself if there is none.
    if (engine::Transform* cross = hand ? hand->GetZhunxing() : nullptr) origin = cross->position();
    const Vector3 dir = (point - origin).normalized();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, Config::GetTargetDistance() + kRayExtra,
                                 engine::LayerMask::GetMask("Target"))) {
        GameShare::HitCollider = true;
        GameShare::HitTarget = GameUtil::GetComponentInParent<Target>(hit.transform());
    } else {
        GameShare::HitCollider = false;
    }

    std::shared_ptr<OneShotData> graded = target->GetGradeByHitPosPvp(point, RealPVPGameData::other_index);
    // Mode 3 stores the grade worked out from the point; modes 4 and 5 keep the shot as it was
    // received.
    Config::SetCurrentGradeOpp(mode == 3 ? graded : received);
    // Sent last, so listeners find the grade and the collider flag already set.
    UnsafeMsgCenter::Send(MessageDefine::Msg_HitPos, point);
}
