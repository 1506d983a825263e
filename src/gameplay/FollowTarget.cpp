#include "gameplay/FollowTarget.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/TweenExtensions.h"
#include "gameplay/GameShare.h"
#include "gameplay/ShotRules.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Time;
using engine::Vector3;

namespace {

constexpr float kNeutralFov = 60.0f;
constexpr float kCloseUpFov = 44.0f;
constexpr float kCloseUpTimeScale = 0.4f;
constexpr float kReturnTime = 0.4f;
const Vector3 kTargetView(0.4f, 0.0f, -2.5f);
const Vector3 kGiftView(0.8f, 1.5f, -5.5f);
const Vector3 kTargetViewEuler(-1.5f, -8.0f, 2.0f);

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

void Face(engine::Transform* camera, engine::Transform* point) {
    Vector3 to = point->position() - camera->position();
    if (to.sqrMagnitude() > 1e-12f) camera->SetForward(to.normalized());
}

}  // namespace

engine::Camera* FollowTarget::Cam() const {
    return GetComponent<engine::Camera>();
}

void FollowTarget::Awake() {
    myTransform = transform();
    Listen(MessageDefine::Msg_CameraGoBack, &FollowTarget::OnCameraGoBack);
}

void FollowTarget::Start() {
    mode_ = CameraMode::Normal;
}

float FollowTarget::TargetDistance() const {
    return GameShare::IsPvpMode() ? ShotRules::Duel().GetTargetDistance()
                                  : ShotRules::Campaign().TargetDistance();
}

void FollowTarget::StartFollow() {
    follow = true;
    Time::SetTimeScale(1.0f);
}

void FollowTarget::ConfirmTrackMode() {
    int k = GameShare::HitCollider ? engine::Random::Range(1, 10) : 5;
    if (k <= 3) {
        offset = Vector3(-0.15f, 0.1f, -0.54f);
        myTransform->SetLocalEulerAngles(Vector3(15.0f, 0.0f, 0.0f));
    } else if (k >= 7) {
        offset = Vector3(0.15f, 0.1f, -0.54f);
        myTransform->SetLocalEulerAngles(Vector3(-15.0f, 0.0f, 0.0f));
    } else {
        offset = Vector3(0.0f, 0.1f, -0.54f);
        myTransform->SetLocalEulerAngles(Vector3::zero());
    }
}

void FollowTarget::Look(engine::Transform* t) {
    look = true;
    look_target_ = t;
    flag = -1.0f;
    Time::SetTimeScale(kCloseUpTimeScale);
    if (engine::Camera* cam = Cam()) cam->SetFieldOfView(kCloseUpFov);
}

void FollowTarget::StopLook() {
    // The arrow can stick while the close-up still runs slowed (short ranges); nothing else would bring
    // the time scale back then.
    if (look && Time::timeScale() < 1.0f) {
        Time::SetTimeScale(1.0f);
        if (engine::Camera* cam = Cam()) cam->SetFieldOfView(kNeutralFov);
    }
    look_target_.Reset();
    look = false;
}

void FollowTarget::Update() {
    if (mode_ != CameraMode::CloseUp || !look || Time::timeScale() >= 1.0f) return;
    double s = static_cast<double>(Time::timeScale()) +
               static_cast<double>(flag) * static_cast<double>(Time::deltaTime()) * 4.0;
    if (s <= 0.01) {
        flag = 1.0f;
        s = 0.01;
    }
    if (s >= 0.96) {
        if (engine::Camera* cam = Cam()) cam->SetFieldOfView(kNeutralFov);
        follow = true;
        look = false;
        engine::Transform* lookAt = LookTarget();
        float dy = lookAt ? myTransform->position().y - lookAt->position().y : 0.0f;
        offset = Vector3(0.0f, dy * 0.2f, -0.54f);
        s = 1.0;
    }
    Time::SetTimeScale(static_cast<float>(s));
}

void FollowTarget::FollowStep(engine::Transform* point) {
    Vector3 goal = point->position() + offset;
    goal.y = engine::Mathf::Clamp(goal.y, 0.5f, 6.0f);
    goal.x = engine::Mathf::Clamp(goal.x, -9.0f, 9.0f);
    goal.z = engine::Mathf::Clamp(goal.z, -10.0f, TargetDistance() - 1.0f);
    myTransform->SetPosition(Vector3::Lerp(myTransform->position(), goal, smoothing * Time::deltaTime()));
}

void FollowTarget::LateUpdate() {
    if (mode_ == CameraMode::CloseUp) {
        engine::Transform* lookAt = LookTarget();
        if (!lookAt) return;
        if (look) {
            Face(myTransform, lookAt);
        } else if (follow) {
            FollowStep(lookAt);
            Face(myTransform, lookAt);
        }
        return;
    }
    engine::Transform* followed = Target();
    if (!follow || !followed) return;
    FollowStep(followed);
    if (Time::timeScale() < 1.0f && myTransform->position().z >= 8.0f) {
        Time::SetTimeScale(1.0f);
        if (engine::Camera* cam = Cam()) engine::DOFieldOfView(cam, kNeutralFov, 1.3f);
    }
}

void FollowTarget::StopAndLookAtTarget() {
    if (!follow) return;
    engine::DOKill(myTransform);
    follow = false;
    look = false;
    look_target_.Reset();
    FlyToTarget(false);
}

void FollowTarget::TimeOutMove() {
    engine::DOKill(myTransform);
    look_target_.Reset();
    follow = false;
    look = false;
    FlyToTarget(true);
}

void FollowTarget::FlyToTarget(bool afterTimeOut) {
    bool duel = GameShare::IsPvpMode() || afterTimeOut;
    ::Target* target = nullptr;
    Vector3 view = kTargetView;
    if (duel) {
        DuelShotRules& rules = ShotRules::Duel();
        target = rules.IsMyTurn() ? rules.CurTarget1() : rules.CurTarget2();
    } else {
        CampaignShotRules& rules = ShotRules::Campaign();
        target = rules.CurTarget();
        if (rules.IsSpLevel()) view = kGiftView;
    }
    Vector3 destination = myTransform->position() - view;
    if (target && target->HitSurface)
        destination = target->HitSurface->position();
    else if (engine::Transform* centre = target ? target->GetTargetCenter(0) : nullptr)
        destination = centre->position();
    else
        engine::Debug::LogWarning("FollowTarget: no target to look at");

    engine::DOMove(myTransform, destination + view, 1.0f)->SetEase(engine::Ease::OutSine);
    engine::Handle<FollowTarget> self(this);
    engine::DORotateQuaternion(myTransform, engine::Quaternion::Euler(kTargetViewEuler), 1.1f)
        ->OnComplete([self, duel, afterTimeOut] {
            if (!self.Get()) return;
            if (afterTimeOut) {
                if (ShotRules::Duel().CurGrade() <= 0 && !GameShare::HitCollider) {
                    Send(MessageDefine::Msg_ScoreChange);
                    Send(MessageDefine::Msg_ShowScoreAnim);
                }
            } else if (duel) {
                if (ShotRules::Duel().CurGrade() < 0) {
                    Send(MessageDefine::Msg_ScoreChange);
                    Send(MessageDefine::Msg_ShowScoreAnim);
                }
            } else {
                CampaignShotRules& rules = ShotRules::Campaign();
                int bull = rules.CurBull();
                if ((bull == 0 && !GameShare::HitCollider) || bull < 0) {
                    rules.OneShootResult(0);
                    Send(MessageDefine::Msg_ShowScoreAnim);
                }
            }
        });
}

void FollowTarget::OnCameraGoBack(std::optional<int> side) {
    engine::DOKill(myTransform);
    engine::Camera* cam = Cam();
    engine::Handle<FollowTarget> self(this);
    if (!GameShare::IsPvpMode()) {
        engine::DORotate(myTransform, Vector3::zero(), kReturnTime);
        if (cam) engine::DOFieldOfView(cam, kNeutralFov, kReturnTime);
        engine::DOMove(myTransform, ReadyPos, kReturnTime)
            ->SetEase(engine::Ease::OutSine)
            ->OnComplete([self] {
                if (!self.Get()) return;
                Send(MessageDefine::Msg_Ready);
                Send(MessageDefine::Msg_EnableTargetMove, true);
            });
        return;
    }

    DuelShotRules& rules = ShotRules::Duel();
    bool ready = true;
    if (rules.round() == 3 && rules.turnCount() == 3) {
        rules.CalcBigScore();
        if (GameShare::CurMode == 5 && rules.GetTotalRoundsChallenge() == 3) {
            rules.SetWillShootOff(false);
        } else if (rules.Player1WonSet() == rules.Player2WonSet()) {
            ready = false;
            rules.SetWillShootOff(true);
            Send(MessageDefine::Msg_ShowShootOffAnim);
        }
    }
    Vector3 pose, euler;
    if (side && *side == 1) {
        engine::Debug::Log("摄像机回我这边！！！！！！！！！！！！");
        pose = ReadyPos1;
    } else {
        engine::Debug::Log("摄像机回对手那边！！！！！！！！！！！！");
        pose = ReadyPos2;
        euler = Vector3(0.0f, 6.0f, 0.0f);
    }
    engine::DOMove(myTransform, pose, kReturnTime)->SetEase(engine::Ease::OutSine);
    engine::DORotate(myTransform, euler, kReturnTime)->SetEase(engine::Ease::OutSine);
    if (!cam) return;
    engine::DOFieldOfView(cam, kNeutralFov, kReturnTime)->OnComplete([self, ready] {
        if (!self.Get()) return;
        if (ready) Send(MessageDefine::Msg_Ready);
        Send(MessageDefine::Msg_EnableTargetMove, true);
    });
}

void FollowTarget::ResetPos() {
    if (!GameShare::IsPvpMode()) {
        myTransform->SetPosition(ReadyPos);
        myTransform->SetRotation(engine::Quaternion::identity());
        return;
    }
    DuelShotRules& rules = ShotRules::Duel();
    if (rules.turn() != rules.my_index()) {
        myTransform->SetPosition(ReadyPos1);
        myTransform->SetRotation(engine::Quaternion::identity());
    } else {
        myTransform->SetPosition(ReadyPos2);
        myTransform->SetEulerAngles(Vector3(0.0f, 6.0f, 0.0f));
    }
}
