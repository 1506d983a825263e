#include "gameplay/TargetLRMove.h"

#include <any>

#include "engine/Time.h"
#include "gameplay/GameShare.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector3;

namespace {

constexpr float kBound = 4.1f;

void Slide(engine::Transform* t, const Vector3& dir, float& flag, float speed, Vector3& p) {
    p = t->localPosition() + dir * (flag * speed) * engine::Time::deltaTime();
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
    speed = GameShare::moveSpeed;
}

void TargetLRMove::Update() {
    if (canMove) Slide(myTransform, moveDir, flag, speed, tempVec);
}

void TargetShezhun::Awake() {
    myTransform = transform();
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_EnableTargetMove,
                                         funmsg(this, &TargetShezhun::OnEnableTargetMove));
}

void TargetShezhun::OnDestroy() {
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_EnableTargetMove,
                                       funmsg(this, &TargetShezhun::OnEnableTargetMove));
}

void TargetShezhun::OnEnableTargetMove(const MsgData& data) {
    if (const bool* on = std::any_cast<bool>(&data)) canMove = *on;
}

void TargetShezhun::Update() {
    if (canMove) Slide(myTransform, moveDir, flag, speed, tempVec);
}
