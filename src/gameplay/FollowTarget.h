#pragma once
// The shot camera on the main camera: after a release it follows the arrow (or, for an X, plays a
// slow-motion close-up beside it), flies to the target when the arrow lands, books a missed arrow, and on
// "Msg_CameraGoBack" returns to the ready pose and sends "Msg_Ready" and "Msg_EnableTargetMove"(true).
// It owns the engine's time scale during a shot; the time scale is 1 whenever no close-up is playing.
#include <optional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "shell/Subscriptions.h"

class Target;

enum class CameraMode { Normal = 1, CloseUp = 2 };

class FollowTarget : public engine::MonoBehaviour, public Subscriptions {
public:
    // Each frame the camera moves this fraction times the frame time of the way to its goal.
    float smoothing = 5.0f;
    // Slow-motion direction: -1 slowing down, +1 speeding up.
    float flag = -1.0f;
    engine::Transform* myTransform = nullptr;
    // Ready poses (world positions): the campaign's, and the duel's on the local and the opponent's side.
    engine::Vector3 ReadyPos = {0.04f, 1.6917f, -0.3627f};
    engine::Vector3 ReadyPos1 = {-6.96f, 1.6917f, -0.3627f};
    engine::Vector3 ReadyPos2 = {6.83f, 1.7f, -0.24f};
    engine::Vector3 offset;
    bool follow = false;
    bool look = false;

    // What a Normal camera follows (the arrow's head).
    engine::Transform* Target() const { return target_.Get(); }
    void SetTarget(engine::Transform* t) { target_ = t; }
    // What a CloseUp camera looks at and later follows.
    engine::Transform* LookTarget() const { return look_target_.Get(); }
    void SetLookTarget(engine::Transform* t) { look_target_ = t; }
    CameraMode Mode() const { return mode_; }
    void SetMode(CameraMode mode) { mode_ = mode; }

    void StartFollow();
    // Picks the follow offset and tilt of a Normal follow.
    void ConfirmTrackMode();
    // Starts the close-up: time scale 0.4, field of view 44.
    void Look(engine::Transform* t);
    // Ends the close-up; one cut short while the game runs slowed restores time scale 1 and the field of
    // view 60, as the close-up's own end does.
    void StopLook();
    // The arrow has stuck, passed the target or landed: fly to the target (only while following).
    void StopAndLookAtTarget();
    // A duel's shot clock ran out: fly to the target of the player on turn.
    void TimeOutMove();
    // The next arrow's pose.
    void ResetPos();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnCameraGoBack(std::optional<int> side);
    float TargetDistance() const;
    void FollowStep(engine::Transform* point);
    void FlyToTarget(bool afterTimeOut);
    engine::Camera* Cam() const;

    engine::Handle<engine::Transform> target_;
    engine::Handle<engine::Transform> look_target_;
    CameraMode mode_ = CameraMode::Normal;
};
