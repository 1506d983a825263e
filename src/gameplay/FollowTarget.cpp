/*
 * Moves the shot camera, by per-frame steering while the arrow flies and by tweens to the target
 * and back. Update runs the close-up's time scale, and LateUpdate places and turns the camera
 * according to mode_, follow and look. ShotRules supplies the distance, the target and the poses
 * and is told when the camera has arrived. Running tweens on the transform are killed before a new
 * flight, and follow and look are cleared before the one to the target so that LateUpdate does not
 * pull against it.
 */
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
// A view is the camera's offset from the point looked at: here 2.5 in front of it and 0.4 to the
// side.
const Vector3 kTargetView(0.4f, 0.0f, -2.5f);
const Vector3 kGiftView(0.8f, 1.5f, -5.5f);
const Vector3 kTargetViewEuler(-1.5f, -8.0f, 2.0f);


// Skips the turn when both points practically coincide, since a zero vector has no direction to
// normalize.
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
    return ShotRules::Current().TargetDistance();
}

void FollowTarget::StartFollow() {
    follow = true;
    Time::SetTimeScale(1.0f);
}

void FollowTarget::ConfirmTrackMode() {
    // A shot whose ray hit no collider takes 5 and so the centred view; otherwise 1 to 3 put the
    // camera on the left, 7 and up on the right.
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

// Slows the game to 0.01 and then speeds it up again. With a deltaTime of 0.02 one step is 0.08,
// so 0.4 becomes 0.32; at the floor the flag flips and the scale climbs until the 0.96 branch ends
// the close-up.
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
        // The follow starts with a fifth of the camera's present height over the look target: 0.5
        // above it gives an offset of 0.1.
        engine::Transform* lookAt = LookTarget();
        float dy = lookAt ? myTransform->position().y - lookAt->position().y : 0.0f;
        offset = Vector3(0.0f, dy * 0.2f, -0.54f);
        s = 1.0;
    }
    Time::SetTimeScale(static_cast<float>(s));
}

// The goal is clamped, not the camera, so the camera eases towards the limits. At a target
// distance of 18 the goal's z stops at 17; with smoothing 5 and a 0.02 s frame a tenth of the
// remaining way is covered.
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
        // During the slow motion the camera only turns on the spot; once Update has swapped look
        // for follow it moves as well.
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
    // The time scale jumps back at once while the view widens gradually; the restored scale also
    // keeps this branch from starting the tween again next frame.
    if (Time::timeScale() < 1.0f && myTransform->position().z >= 8.0f) {
        Time::SetTimeScale(1.0f);
        if (engine::Camera* cam = Cam()) engine::DOFieldOfView(cam, kNeutralFov, 1.3f);
    }
}

void FollowTarget::StopAndLookAtTarget() {
    // Clearing follow below makes a repeated call for the same arrow do nothing.
    if (!follow) return;
    engine::DOKill(myTransform);
    follow = false;
    look = false;
    look_target_.Reset();
    FlyToTarget(false);
}

// Unlike StopAndLookAtTarget this flies even when the camera is not following.
void FollowTarget::TimeOutMove() {
    engine::DOKill(myTransform);
    look_target_.Reset();
    follow = false;
    look = false;
    FlyToTarget(true);
}

void FollowTarget::FlyToTarget(bool afterTimeOut) {
    ShotRules& rules = ShotRules::Current();
    ::Target* target = rules.TurnTarget();
    Vector3 view = rules.WideTargetView() ? kGiftView : kTargetView;
    // Fallback that cancels out: adding view again below gives the present position, so without a
    // target the camera only turns, and the rules still get their call.
    Vector3 destination = myTransform->position() - view;
    if (target && target->HitSurface)
        destination = target->HitSurface->position();
    else if (engine::Transform* centre = target ? target->GetTargetCenter(0) : nullptr)
        destination = centre->position();
    else
        engine::Debug::LogWarning("FollowTarget: no target to look at");

    engine::DOMove(myTransform, destination + view, 1.0f)->SetEase(engine::Ease::OutSine);
    engine::Handle<FollowTarget> self(this);
    // The completion hangs on the rotation because its 1.1 s outlast the move's 1.0 s. The handle
    // guards against the component being gone by then.
    engine::DORotateQuaternion(myTransform, engine::Quaternion::Euler(kTargetViewEuler), 1.1f)
        ->OnComplete([self, afterTimeOut] {
            if (self.Get()) ShotRules::Current().OnCameraAtTarget(afterTimeOut);
        });
}

void FollowTarget::OnCameraGoBack(std::optional<int> side) {
    engine::DOKill(myTransform);
    const CameraReturn back = ShotRules::Current().OnCameraGoBack(*this, side);
    auto turn = engine::DORotate(myTransform, back.pose.euler, kReturnTime);
    if (back.easeTurn) turn->SetEase(engine::Ease::OutSine);
    if (engine::Camera* cam = Cam()) engine::DOFieldOfView(cam, kNeutralFov, kReturnTime);
    engine::Handle<FollowTarget> self(this);
    // Copied out because the callback runs after back has gone out of scope.
    const bool ready = back.ready;
    engine::DOMove(myTransform, back.pose.position, kReturnTime)
        ->SetEase(engine::Ease::OutSine)
        ->OnComplete([self, ready] {
            if (!self.Get()) return;
            // Msg_Ready goes out first and only if the rules said so; the target's movement is
            // enabled in either case.
            if (ready) UnsafeMsgCenter::Send(MessageDefine::Msg_Ready);
            UnsafeMsgCenter::Send(MessageDefine::Msg_EnableTargetMove, true);
        });
}

void FollowTarget::ResetPos() {
    const CameraPose pose = ShotRules::Current().NextArrowPose(*this);
    myTransform->SetPosition(pose.position);
    myTransform->SetEulerAngles(pose.euler);
}
