#pragma once
// The local player's shooter on the first-person hand: a touch on the play area draws the bow and zooms
// the camera, the draw's full-draw event locks the view to the sight, dragging turns the aim like a
// joystick within fixed limits, a still aim sways, and lifting the finger casts one wind-shifted ray onto
// the "Target" layer and releases (or cancels a draw that had not reached the sight). The range, the wind
// and what a release means for the mode come from the installed shot rules (ShotRules.h).
//
// Messages: handles "Msg_OnVertical"; sends "Msg_EnablePasue", "Msg_AimPos", "Msg_DisableAim",
// "Msg_HitPos" (world hit point), "Msg_EnableTargetMove"(false), "Msg_Shoot" and "Msg_ScreenBlink"(false).
#include <memory>

#include "data/ConfigRecords.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "shell/Subscriptions.h"

class Breath;

class SingleHeroContrl : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kNoTouch = -999.0f;

    // The turn limit is 4 x offsetLimite degrees.
    float offsetLimite = 8.0f;
    // The next drag frame is the first of this touch.
    bool first = true;
    // Local camera position of the aim view; the shot rules may move it to their seat (a duel's sides).
    engine::Vector3 ZoomPos = {0.05f, 1.71f, 0.1f};
    // Where the current touch started; (-999, -999) for none.
    engine::Vector2 curTouchPos = {kNoTouch, kNoTouch};
    engine::Vector2 curTouchPos1 = {kNoTouch, kNoTouch};
    engine::Vector2 curTouchPos2 = {kNoTouch, kNoTouch};
    engine::Transform* ShootCameraTrans = nullptr;
    engine::Camera* ShootCamera = nullptr;
    // The hand root: its local Euler x is the aim's pitch, y its yaw.
    engine::Transform* myTransform = nullptr;
    Breath* hand = nullptr;
    std::shared_ptr<engine::Tweener> CameraViewTween;
    std::shared_ptr<engine::Tweener> CameraMoveTween;
    std::shared_ptr<engine::Tweener> CameraRotateTween;
    bool canOp = false;
    // The aim view is locked: the camera copies the sight anchor every frame.
    bool cameraFollowPos = false;
    engine::Transform* cameraPos = nullptr;
    engine::Vector3 cameraOriginPos;
    engine::Quaternion cameraOriginRotation;
    bool validTouch = false;
    engine::Vector2 touchOffset;
    int miniBreathCount = 0;
    engine::Vector3 breathDir;
    BowLevel equipBow;
    SightLevel equipSight;
    ArrowLevel equipArrow;

    void SetEquipInfo(const BowLevel& bow, const SightLevel& sight, const ArrowLevel& arrow);
    void Ready() { canOp = true; }
    void UnReady() { canOp = false; }
    // Aim back to straight ahead, rig to idle.
    void ResetPos();
    // Turns the archer to rest on `aim`: the sight at full draw looks along it, as if the player had turned
    // that far. Identity is straight ahead; ResetPos goes back to it.
    void SetRestAim(const engine::Quaternion& aim);
    // Aborts a draw where it is (the shot clock ran out); the camera stays where it is.
    void TimeOut();
    // The release.
    void Shoot();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Quaternion restAim_ = engine::Quaternion::identity();
    bool restTurned_ = false;
    void OnVertical(const MsgData& data);
    bool TouchOverUI() const;
    void TakeStartPoint();
    void Drag();
    void SwayStep();
    void RateStep();
    // Clamps pitch (x) and yaw (y) to the limits, re-basing the start point whenever a clamp applies.
    void Clamp(engine::Vector3& e, float pitchUpBound);
    void ResetStartTouchPosOutRange();
    void CancelDraw();
    void CastAimRay();
    float AnimatorSpeed() const;
    void ResetTouch();
};
