/*
 * Connects the general shooting code to the duel's match state. OnAimed grades the local arrow at
 * release and books it, GradeArrow later reads the booked grade into Config::CurGrade, and
 * OnCameraAtTarget uses that value to report a miss. OnCameraGoBack then settles whether a
 * shoot-off follows and picks the side the camera returns to. Because CurGrade is shared,
 * GradeArrow has to run before the camera step that relies on it.
 */
#include "duel/DuelShotRules.h"

#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Log.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;

void DuelShotRules::Install() {
    ShotRules::Use(std::make_shared<DuelShotRules>());
}

void DuelShotRules::CalcBigScore() {
    Config::CalcBigScore();
}

float DuelShotRules::TargetDistance() {
    return Config::GetTargetDistance();
}

float DuelShotRules::Wind() {
    return Config::GetInstance()->Wind;
}

int DuelShotRules::WindDir() {
    return Config::GetInstance()->WindDir;
}

Target* DuelShotRules::LocalTarget() {
    return Config::CurTarget1.Get();
}

Target* DuelShotRules::OpponentTarget() {
    return Config::CurTarget2.Get();
}

bool DuelShotRules::IsMyTurn() {
    return Config::IsMyTurn();
}

bool DuelShotRules::TakesShot(int playerIndex) {
    return playerIndex == Config::turn;
}

// Without a local target nothing is booked; the error is only logged.
void DuelShotRules::OnAimed(const engine::Vector3& point, bool hit) {
    Target* mine = LocalTarget();
    if (!mine) {
        engine::Debug::LogError("DuelShotRules: the duel has no target of the local player");
        return;
    }
    std::shared_ptr<OneShotData> grade = mine->GetGradeByHitPosPvp(point, RealPVPGameData::my_index);
    // The end of a ray that hit nothing can line up with a centre far behind the target.
    if (!hit) grade->result = -1;
    Target* struck = GameShare::HitTarget.Get();
    // True only when the ray struck a target that is not the local player's own; a ray that hit no
    // target at all clears it.
    Config::ownArrowOnOtherFace = hit && struck && struck != mine;
    Config::SetCurrentGrade(grade);
}

ArrowGrade DuelShotRules::GradeArrow(int playerIndex, Target*, engine::Vector3&) {
    auto record = playerIndex == RealPVPGameData::my_index ? Config::GetSelfCurrentGrade()
                                                           : Config::GetOppCurrentGradeLocal();
    // An empty slot counts as a miss, -1. The second value returned below is true only for an X
    // (11) on the local player's turn.
    Config::CurGrade = record ? record->result : -1;
    return {Config::CurGrade, Config::CurGrade > 10 && IsMyTurn()};
}

void DuelShotRules::BookArrow(int) {
    UnsafeMsgCenter::Send(MessageDefine::Msg_ScoreChange);
}

Target* DuelShotRules::StuckTarget(Target*) {
    // The arrow sticks where the ray really hit, also in the other player's target.
    return GameShare::HitTarget.Get();
}

void DuelShotRules::OnCameraAtTarget(bool afterTimeOut) {
    const int grade = Config::CurGrade;
    // After a time-out a grade of 0 is a miss too, unless a collider was hit; otherwise only a
    // negative grade is. A grade that is no miss sends nothing here.
    bool miss = afterTimeOut ? grade <= 0 && !GameShare::HitCollider : grade < 0;
    if (!miss) return;
    UnsafeMsgCenter::Send(MessageDefine::Msg_ScoreChange);
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowScoreAnim);
}

CameraReturn DuelShotRules::OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) {
    CameraReturn back;
    if (Config::round == 3 && Config::turnCount == 3) {
        // The set points must be recomputed before they are compared below, or the last arrow of
        // set 3 would be missing from them.
        CalcBigScore();
        // A friend challenge whose record holds three sets ends here even with level points, since
        // the record has no shoot-off arrows to play.
        if (GameShare::CurMode == 5 && Config::GetTotalRoundsChallenge() == 3) {
            Config::willShootOff = false;
        } else if (Config::Player1WonSet == Config::Player2WonSet) {
            back.ready = false;
            Config::willShootOff = true;
            UnsafeMsgCenter::Send(MessageDefine::Msg_ShowShootOffAnim);
        }
    }
    // An empty side is treated like the opponent's: only the value 1 brings the camera back to the
    // local player.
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
    if (Config::turn != RealPVPGameData::my_index) return {camera.ReadyPos1, engine::Vector3::zero()};
    return {camera.ReadyPos2, engine::Vector3(0.0f, 6.0f, 0.0f)};
}
