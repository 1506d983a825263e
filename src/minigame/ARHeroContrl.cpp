/*
 * Turns touches or the mouse into a draw, an aim and a shot, gated by three flags. canOp opens
 * input: a release closes it, and ARGame or the end of a cancelled draw opens it again. validTouch
 * marks a draw that began off the UI, and canShoot, set by Msg_OnVertical, decides at release
 * between firing and cancelling. The tween times of the draw are divided by the bow's animation
 * speed, so the view and the hand keep pace with it.
 */
#include "minigame/ARHeroContrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/UserData.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Breath.h"
#include "gameplay/GameShare.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// Lies off every screen, so it can stand for no touch; it must equal the initial curTouchPos in
// the header, because Update compares the two exactly.
const Vector2 kNone(-999.0f, -999.0f);

bool Mobile() {
    auto p = engine::Application::platform();
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

bool FirstTouchIn(TouchPhase phase) {
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == phase;
}

}  // namespace

void ARHeroContrl::Awake() {
    if (engine::GameObject* root = ManagerScene::CurSceneController())
        if (engine::Transform* cam = root->transform()->Find("arcamera")) {
            ShootCameraTrans = cam;
            ShootCamera = cam->gameObject()->GetComponent<engine::Camera>();
        }
    myTransform = transform();
    if (engine::Transform* bones = transform()->Find("bones")) hand = bones->gameObject()->GetComponent<Breath>();
    Listen(MessageDefine::Msg_OnVertical, &ARHeroContrl::OnVertical);
}

void ARHeroContrl::Start() {
    if (!hand) return;
    if (auto* anim = hand->GetComponent<engine::Animator>()) anim->SetSpeed(static_cast<float>(equipBow.pull_speed));
    if (equipBow.cate_id >= 122) {
        const std::string path = "prefab/bow/gong_eff_" + std::to_string(equipBow.cate_id);
        if (engine::GameObject* eff = engine::Instantiate(engine::Resources::Load(path)))
            hand->AddBowEff(eff->transform());
    }
}

// Divisor for the draw times, so a missing animator or a speed of 0 counts as 1. A speed of 2
// shortens the zoom from 2 s to 1 s.
float ARHeroContrl::AnimatorSpeed() const {
    auto* anim = hand ? hand->GetComponent<engine::Animator>() : nullptr;
    return anim && anim->speed() > 0.0f ? anim->speed() : 1.0f;
}

bool ARHeroContrl::TouchOverUI() const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    if (Mobile()) return Input::touchCount() > 0 && events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return events->IsPointerOverGameObject();
}

void ARHeroContrl::Update() {
    if (!canOp || !hand || !ShootCamera) return;
    const bool down = Input::GetMouseButtonDown(0) || FirstTouchIn(TouchPhase::Began);
    // validTouch stays false for a press on the UI, so its drag and release are ignored too.
    if (down && TouchOverUI()) return;
    if (down) {
        UnsafeMsgCenter::Send(MessageDefine::Msg_EnablePasue, false);
        if (curTouchPos == kNone) {
            validTouch = true;
            const Vector3 m = Input::mousePosition();
            curTouchPos = Input::GetMouseButtonDown(0) ? Vector2(m.x, m.y) : Input::GetTouch(0).position;
        }
        hand->LaKai(true);
        // A zoom of 20 narrows the view from 60 to 40 degrees.
        const float zoom = static_cast<float>(UserData::GetInstance()->GetEquipSightData().zoom);
        CameraViewTween = engine::DOFieldOfView(ShootCamera, kNeutralFov - zoom, 2.0f / AnimatorSpeed());
    }
    const bool held = Input::GetMouseButton(0) || FirstTouchIn(TouchPhase::Moved);
    if (validTouch && held && !down) Look();
    const bool up = Input::GetMouseButtonUp(0) || FirstTouchIn(TouchPhase::Ended);
    if (!validTouch || !up) return;
    UnsafeMsgCenter::Send(MessageDefine::Msg_DisableAim);
    // Closed for both outcomes: after a shot ARGame::OnReady reopens it, after a cancelled draw
    // the tween below does.
    canOp = false;
    if (canShoot) {
        canShoot = false;
        // The arrow takes its start and direction from Msg_HitPos, so this must come before
        // Msg_Shoot, which Shoot sends.
        SendDir();
        Shoot();
    } else {
        // Released before full draw: no shot; touches again once the view is back.
        UnsafeMsgCenter::Send(MessageDefine::Msg_EnablePasue, true);
        hand->Idle();
        if (CameraViewTween) CameraViewTween->Kill();
        engine::Handle<ARHeroContrl> self(this);
        CameraViewTween = engine::DOFieldOfView(ShootCamera, kNeutralFov, 0.5f);
        CameraViewTween->SetEase(engine::Ease::InSine);
        CameraViewTween->OnComplete([self] {
            if (ARHeroContrl* c = self.Get()) c->canOp = true;
        });
    }
    validTouch = false;
    curTouchPos = kNone;
}

void ARHeroContrl::Look() {
    // The phone's turn, on a screen without motion sensing: the finger's drag turns the view, within reach.
    const Vector3 m = Input::mousePosition();
    const Vector2 now = Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2(m.x, m.y);
    if (lastLook_.x > -998.0f) {
        // 100 pixels turn the view 6 degrees. Pitch is subtracted because a positive x angle looks
        // down while screen y grows upward.
        yaw_ = std::clamp(yaw_ + (now.x - lastLook_.x) * kLookRate, -kMaxYaw, kMaxYaw);
        pitch_ = std::clamp(pitch_ - (now.y - lastLook_.y) * kLookRate, -kMaxPitch, kMaxPitch);
        if (ShootCameraTrans) ShootCameraTrans->SetLocalEulerAngles(Vector3(pitch_, yaw_, 0.0f));
    }
    lastLook_ = now;
}

void ARHeroContrl::LookAt(const Vector3& point) {
    if (!ShootCameraTrans) return;
    const Vector3 d = point - ShootCameraTrans->position();
    // Yaw is measured from +z, with 57.29578 degrees to the radian. For d = (10, 10, 10) yaw is
    // 45, clamped to 35, and pitch about -35.3, clamped to -25.
    yaw_ = std::clamp(std::atan2(d.x, d.z) * 57.29578f, -kMaxYaw, kMaxYaw);
    pitch_ = std::clamp(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f, -kMaxPitch, kMaxPitch);
    ShootCameraTrans->SetLocalEulerAngles(Vector3(pitch_, yaw_, 0.0f));
}

void ARHeroContrl::OnVertical(const MsgData&) {
    // A full-draw message that comes after the release must not arm a shot.
    if (!canOp) return;
    // Armed at once, before the hand reaches the aiming pose, so a release during that move
    // already fires.
    canShoot = true;
    CameraMoveTween = engine::DOLocalMove(myTransform, ZoomPos, 1.2666667f / AnimatorSpeed());
    CameraMoveTween->SetEase(engine::Ease::OutSine);
    CameraMoveTween->OnComplete([] { UnsafeMsgCenter::Send(MessageDefine::Msg_AimPos); });
}

// Needs the camera and the hand, which Update has checked. The line runs from the eye through the
// sight, or straight ahead if the hand gives none.
void ARHeroContrl::SendDir() {
    GameShare::HitCollider = false;
    const Vector3 cam = ShootCameraTrans->position();
    engine::Transform* sight = hand->GetZhunxing();
    const Vector3 dir = ((sight ? sight->position() : cam + ShootCameraTrans->forward()) - cam).normalized();
    UnsafeMsgCenter::Send(MessageDefine::Msg_HitPos, cam + dir * 30.0f);
}

void ARHeroContrl::Shoot() {
    canOp = false;
    if (ShootCamera) ShootCamera->SetFieldOfView(kNeutralFov);
    hand->Shoot();
    UnsafeMsgCenter::Send(MessageDefine::Msg_EnableTargetMove, false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_Shoot);
    UnsafeMsgCenter::Send(MessageDefine::Msg_ScreenBlink, false);
    StartCoroutine(ReadyLater());
}

engine::Routine ARHeroContrl::ReadyLater() {
    co_await engine::WaitForSeconds(1.0f);
    UnsafeMsgCenter::Send(MessageDefine::Msg_Ready);
}

void ARHeroContrl::ResetPos(bool killTweens) {
    if (hand) hand->Idle();
    // Without the kill, a cancelled draw's tween could end after the game does and set canOp
    // again.
    if (killTweens) {
        // The game's end and a replay leave no draw half done: no tween, the view and the pose at rest.
        if (CameraViewTween) CameraViewTween->Kill();
        if (CameraMoveTween) CameraMoveTween->Kill();
        CameraViewTween.reset();
        CameraMoveTween.reset();
        if (ShootCamera) ShootCamera->SetFieldOfView(kNeutralFov);
        canShoot = false;
        validTouch = false;
        curTouchPos = kNone;
    }
    if (myTransform) myTransform->SetLocalPosition(Vector3::zero());
}
