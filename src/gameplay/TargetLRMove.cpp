/*
 * Slides a bar by a step scaled with frame time and reverses flag at either bound; both components
 * share this step and differ in how they get their speed and are paused.
 */
#include "gameplay/TargetLRMove.h"

#include "engine/Time.h"
#include "gameplay/GameShare.h"
#include "shell/MessageDefine.h"

using engine::Vector3;

namespace {

constexpr float kBound = 4.1f;

void Slide(engine::Transform* t, const Vector3& dir, float& flag, float speed, Vector3& p) {
    p = t->localPosition() + dir * (flag * speed) * engine::Time::deltaTime();
    // Clamping puts the bar exactly on the bound, so the next reversed step leads inward: 4.15
    // becomes 4.1, then falls.
    if (p.x >= kBound) {
        p.x = kBound;
        flag = -flag;
    } else if (p.x <= -kBound) {
        p.x = -kBound;
        flag = -flag;
    }
    t->SetLocalPosition(p);
}

}  // namespace

void TargetLRMove::Awake() {
    myTransform = transform();
    // Read once, so later changes to GameShare::moveSpeed do not reach this bar.
    speed = GameShare::moveSpeed;
}

void TargetLRMove::Update() {
    if (canMove) Slide(myTransform, moveDir, flag, speed, tempVec);
}

void TargetShezhun::Awake() {
    myTransform = transform();
    Listen(MessageDefine::Msg_EnableTargetMove, &TargetShezhun::OnEnableTargetMove);
}

void TargetShezhun::OnEnableTargetMove(bool on) {
    canMove = on;
}

void TargetShezhun::Update() {
    if (canMove) Slide(myTransform, moveDir, flag, speed, tempVec);
}
