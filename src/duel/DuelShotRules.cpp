#include "duel/DuelShotRules.h"

#include "duel/OneVsOneGameConfig.h"
#include "engine/Log.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void Send(const char* id) {
    UnsafeMsgCenter::Instance().RunListener(id);
}

}  // namespace

Target* DuelShotRules::CurTarget1() {
    return target1.IsSet() ? target1.Get() : OneVsOneGameConfig::CurTarget1.Get();
}

Target* DuelShotRules::CurTarget2() {
    return target2.IsSet() ? target2.Get() : OneVsOneGameConfig::CurTarget2.Get();
}

void DuelShotRules::SetCurrentGrade(std::shared_ptr<OneShotData> grade) {
    Slot(turn) = std::move(grade);
}

std::shared_ptr<OneShotData> DuelShotRules::GetSelfCurrentGrade() {
    return Slot(my_index);
}

std::shared_ptr<OneShotData> DuelShotRules::GetOppCurrentGradeLocal() {
    return Slot(my_index == 1 ? 2 : 1);
}

void DuelShotRules::OnAimed(const engine::Vector3& point, bool hit) {
    Target* mine = CurTarget1();
    if (!mine) {
        engine::Debug::LogError("DuelShotRules: the duel has no target of the local player");
        return;
    }
    std::shared_ptr<OneShotData> grade = mine->GetGradeByHitPosPvp(point, my_index);
    // The end of a ray that hit nothing can line up with a centre far behind the target.
    if (!hit) grade->result = -1;
    SetCurrentGrade(grade);
}

ArrowGrade DuelShotRules::GradeArrow(int playerIndex, Target*, engine::Vector3&) {
    auto record = playerIndex == my_index ? GetSelfCurrentGrade() : GetOppCurrentGradeLocal();
    CurGrade = record ? record->result : -1;
    return {CurGrade, CurGrade > 10 && IsMyTurn()};
}

void DuelShotRules::BookArrow(int) {
    Send(MessageDefine::Msg_ScoreChange);
}

Target* DuelShotRules::StuckTarget(Target*) {
    // The arrow sticks where the ray really hit, also in the other player's target.
    return GameShare::HitTarget.Get();
}

void DuelShotRules::OnCameraAtTarget(bool afterTimeOut) {
    bool miss = afterTimeOut ? CurGrade <= 0 && !GameShare::HitCollider : CurGrade < 0;
    if (!miss) return;
    Send(MessageDefine::Msg_ScoreChange);
    Send(MessageDefine::Msg_ShowScoreAnim);
}

CameraReturn DuelShotRules::OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) {
    CameraReturn back;
    if (round == 3 && turnCount == 3) {
        CalcBigScore();
        if (GameShare::CurMode == 5 && GetTotalRoundsChallenge() == 3) {
            willShootOff = false;
        } else if (Player1WonSet == Player2WonSet) {
            back.ready = false;
            willShootOff = true;
            Send(MessageDefine::Msg_ShowShootOffAnim);
        }
    }
    if (side && *side == 1) {
        engine::Debug::Log("摄像机回我这边！！！！！！！！！！！！");
        back.pose = {camera.ReadyPos1, engine::Vector3::zero()};
    } else {
        engine::Debug::Log("摄像机回对手那边！！！！！！！！！！！！");
        back.pose = {camera.ReadyPos2, engine::Vector3(0.0f, 6.0f, 0.0f)};
    }
    return back;
}

CameraPose DuelShotRules::NextArrowPose(const FollowTarget& camera) {
    // The opponent has just shot, so the local player shoots next, or the other way round.
    if (turn != my_index) return {camera.ReadyPos1, engine::Vector3::zero()};
    return {camera.ReadyPos2, engine::Vector3(0.0f, 6.0f, 0.0f)};
}
