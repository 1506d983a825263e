/*
 * Stores each arrow's grade through SetCurBull so that OnCameraAtTarget can read it back with
 * CurBull and book a miss. GradeArrow therefore has to run before the camera arrives. Both steps
 * read GameShare::HitCollider, which must still describe the same arrow.
 */
#include "gameplay/SoloShotRules.h"

#include <string>

#include "engine/Log.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

void SoloShotRules::OnAimed(const engine::Vector3& point, bool hit) {
    if (!hit) return;
    Target* target = GameShare::HitTarget.Get();
    engine::Transform* centre = target ? target->GetTargetCenter(0) : nullptr;
    engine::Debug::LogWarning("靶心位置：" + (centre ? centre->position().ToString() : std::string("none")) +
                              " 击中位置：" + point.ToString());
}

ArrowGrade SoloShotRules::GradeArrow(int, Target* target, engine::Vector3& hitPos) {
    bool aimItem = HaveAim() && !IsSpLevel() && target && target->GetTargetCenter(0);
    // Moving hitPos before grading makes the distance to that centre 0, which grades 11 and makes
    // the second result field true. The caller gets the moved point too.
    if (aimItem) {
        hitPos = target->GetTargetCenter(0)->position();
        SetHaveAim(false);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ChangeAim);
    }
    int result = target ? target->GetGradeByHitPos(hitPos) : -1;
    // A ray that hit nothing sends the end of the ray, far behind the target: its x and y can line up with
    // a centre although the arrow passes the face.
    if (!aimItem && !GameShare::HitCollider) result = -1;
    SetCurBull(result);
    return {result, result > 10};
}

void SoloShotRules::OnCameraAtTarget(bool) {
    int bull = CurBull();
    // A stored -1 is booked as 0 here, while a 0 with a struck collider is left alone.
    if ((bull == 0 && !GameShare::HitCollider) || bull < 0) {
        OneShootResult(0);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ShowScoreAnim);
    }
}

CameraReturn SoloShotRules::OnCameraGoBack(const FollowTarget& camera, std::optional<int>) {
    CameraReturn back;
    back.pose = {camera.ReadyPos, engine::Vector3::zero()};
    back.easeTurn = false;
    return back;
}

CameraPose SoloShotRules::NextArrowPose(const FollowTarget& camera) {
    return {camera.ReadyPos, engine::Vector3::zero()};
}
