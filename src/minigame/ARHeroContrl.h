#pragma once
// The archer of the balloon game, on the first-person hand under "arcamera": a touch on the play area
// starts the draw and narrows the view; at full draw ("Msg_OnVertical") the hand moves to the aiming pose
// and "Msg_AimPos" shows the reticle; a release at full draw fires along the line from the camera through
// the sight ("Msg_HitPos" with a point 30 units ahead, "Msg_Shoot", "Msg_Ready" a second later), a release
// before it cancels the draw (touches again once the view is back at 60 after 0.5 s). Nothing is graded.
// The finger's drag during a draw turns "arcamera" within reach, standing in for turning the phone.
#include <memory>

#include "data/ConfigRecords.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "shell/Subscriptions.h"

class Breath;

class ARHeroContrl : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kNeutralFov = 60.0f;

    engine::Transform* ShootCameraTrans = nullptr;
    engine::Camera* ShootCamera = nullptr;
    engine::Transform* myTransform = nullptr;
    Breath* hand = nullptr;
    std::shared_ptr<engine::Tween> CameraViewTween;
    std::shared_ptr<engine::Tween> CameraMoveTween;
    bool canOp = false;
    bool canShoot = false;
    engine::Vector3 ZoomPos{-0.01f, -0.018f, -0.4627f};
    bool validTouch = false;
    engine::Vector2 curTouchPos{-999.0f, -999.0f};
    BowLevel equipBow;
    SightLevel equipSight;
    ArrowLevel equipArrow;

    // Degrees of turn per pixel of drag, and the reach of the turn.
    static constexpr float kLookRate = 0.06f;
    static constexpr float kMaxYaw = 35.0f;
    static constexpr float kMaxPitch = 25.0f;

    void Ready() { canOp = true; }
    // Turns the view to face a point (within reach), as a player turning the phone toward it.
    void LookAt(const engine::Vector3& point);
    void UnReady() { canOp = false; }
    // The hand at rest at its local origin; with `killTweens` also the view back at 60 at once.
    void ResetPos(bool killTweens = false);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnVertical(const MsgData&);
    void SendDir();
    void Shoot();
    engine::Routine ReadyLater();
    float AnimatorSpeed() const;
    bool TouchOverUI() const;
    void Look();

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    engine::Vector2 lastLook_{-999.0f, -999.0f};
};
