/*
 * Turns one press, drag and release into a bow shot. The press saves the camera pose and starts
 * the draw, Msg_OnVertical moves the camera to the sight, and from its arrival on drags turn the
 * archer while LateUpdate keeps the camera with him. A release then casts the aiming ray and
 * shoots; a release before the arrival cancels the draw and sends the camera back. canOp admits
 * input and cameraFollowPos marks the aiming phase; within this code only a finished cancel sets
 * canOp again.
 */
#include "gameplay/SingleHeroContrl.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "data/UserData.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Breath.h"
#include "gameplay/GameShare.h"
#include "gameplay/InputHelper.h"
#include "gameplay/ShotRules.h"
#include "gameplay/Target.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// Field of view in degrees without zoom; the sight's zoom is subtracted, so a zoom of 20 gives 40.
constexpr float kNeutralFov = 60.0f;
// Seconds at animator speed 1; OnVertical divides it by the actual speed.
constexpr float kZoomMoveTime = 1.266667f;
constexpr float kCancelTime = 0.5f;
constexpr float kStillMove = 0.01f;
// Counted in dragging updates, not seconds: about half a second at 60 frames per second.
constexpr int kSwayAfter = 30;
constexpr float kDragCap = 150.0f;
constexpr float kGainThreshold = 64.99999f;
// This is the threshold times kGainFactor (65 * 0.101 = 6.565), so the gain doesn't jump where
// RateStep changes from the fixed to the growing value.
constexpr double kGainBelow = 6.564998973727256;
constexpr double kGainFactor = 0.10099999606609344;
constexpr double kRateScale = 0.01;
constexpr float kWindShift = 0.06f;
constexpr float kRayExtra = 13.0f;
// Marks "no touch point stored"; TakeStartPoint accepts a new start only while curTouchPos equals
// it.
const Vector2 kNone(SingleHeroContrl::kNoTouch, SingleHeroContrl::kNoTouch);


bool Mobile() {
    auto p = engine::Application::platform();
    return p == engine::RuntimePlatform::Android || p == engine::RuntimePlatform::IPhonePlayer;
}

bool FirstTouchIn(TouchPhase phase) {
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == phase;
}

Vector2 Pointer() {
    Vector3 m = Input::mousePosition();
    return {m.x, m.y};
}

float Wrap360(float a) {
    // fmod keeps the sign, so -10 becomes 350. A tiny negative angle can round to exactly 360
    // after the addition, which the last line turns into 0, keeping the result below 360 for
    // Clamp.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

Vector3 Wrap360(const Vector3& e) {
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

std::string TouchList(const std::vector<engine::Touch>& touches) {
    std::string out = "[";
    for (size_t i = 0; i < touches.size(); ++i) {
        const engine::Touch& t = touches[i];
        if (i) out += ", ";
        out += std::to_string(t.fingerId) + ":" + Vector3(t.position.x, t.position.y, 0).ToString() + ":" +
               std::to_string(static_cast<int>(t.phase));
    }
    return out + "]";
}

}  // namespace

// Must run before Start, which reads the bow's pull speed and category once; the arrow's
// resistance is read at each shot.
void SingleHeroContrl::SetEquipInfo(const BowLevel& bow, const SightLevel& sight, const ArrowLevel& arrow) {
    equipBow = bow;
    equipSight = sight;
    equipArrow = arrow;
}

// Missing parts are logged here and not treated as fatal; the later steps test for them and do
// nothing.
void SingleHeroContrl::Awake() {
    myTransform = transform();
    ShootCamera = engine::Camera::main();
    ShootCameraTrans = ShootCamera ? ShootCamera->transform() : nullptr;
    if (engine::Transform* bones = transform()->Find("bones"))
        hand = bones->gameObject()->GetComponent<Breath>();
    if (!ShootCamera) engine::Debug::LogError("SingleHeroContrl: no main camera");
    if (!hand) engine::Debug::LogError("SingleHeroContrl: no rig on the child bones");
    Listen(MessageDefine::Msg_OnVertical, &SingleHeroContrl::OnVertical);
}

void SingleHeroContrl::Start() {
    if (!hand) return;
    if (auto* anim = hand->GetComponent<engine::Animator>())
        anim->SetSpeed(static_cast<float>(equipBow.pull_speed));
    // Bows from category 122 up carry an effect prefab, 122 itself "prefab/bow/gong_eff_122"; if
    // no instance comes back, the bow goes without.
    if (equipBow.cate_id >= 122) {
        std::string path = "prefab/bow/gong_eff_" + std::to_string(equipBow.cate_id);
        if (engine::GameObject* eff = engine::Instantiate(engine::Resources::Load(path)))
            hand->AddBowEff(eff->transform());
    }
}

// The camera's zoom and move times are divided by this to keep pace with the draw animation: at
// speed 2 the 2 s zoom takes 1 s. Without an animator the times stay as they are.
float SingleHeroContrl::AnimatorSpeed() const {
    auto* anim = hand ? hand->GetComponent<engine::Animator>() : nullptr;
    return anim ? anim->speed() : 1.0f;
}

bool SingleHeroContrl::TouchOverUI() const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    // A touch has to be asked for by its finger id; the call without an id asks about the mouse
    // pointer.
    if (Mobile() && Input::touchCount() > 0)
        return events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return events->IsPointerOverGameObject();
}

void SingleHeroContrl::Update() {
    if (!canOp || !ShootCamera || !hand) return;

    bool down = Input::GetMouseButtonDown(0) || FirstTouchIn(TouchPhase::Began);
    // Leaving before anything is stored keeps validTouch false, so the drag and release of a press
    // on the UI are ignored as well.
    if (down && TouchOverUI()) return;
    if (down) {
        UnsafeMsgCenter::Send(MessageDefine::Msg_EnablePasue, false);
        // Saved before any tween moves the camera, since CancelDraw returns to exactly this pose.
        cameraOriginPos = ShootCameraTrans->position();
        cameraOriginRotation = ShootCameraTrans->rotation();
        miniBreathCount = 0;
        first = true;
        TakeStartPoint();
        hand->LaKai(true);
        float zoom = static_cast<float>(UserData::GetInstance()->GetEquipSightData().zoom);
        CameraViewTween = engine::DOFieldOfView(ShootCamera, kNeutralFov - zoom, 2.0f / AnimatorSpeed());
    }
    if (!validTouch) return;

    bool held = Input::GetMouseButton(0) || FirstTouchIn(TouchPhase::Moved);
    if (cameraFollowPos && held) Drag();

    bool up = Input::GetMouseButtonUp(0) || FirstTouchIn(TouchPhase::Ended);
    if (!up || !validTouch) return;
    UnsafeMsgCenter::Send(MessageDefine::Msg_DisableAim);
    first = false;
    canOp = false;
    // Following means the camera has reached the sight, so the shot counts; an earlier release
    // only lowers the bow.
    if (cameraFollowPos) {
        cameraFollowPos = false;
        // The ray comes before Shoot, which resets the field of view and starts the rig's release.
        // It also means that Msg_HitPos goes out ahead of Msg_Shoot.
        CastAimRay();
        Shoot();
    } else {
        CancelDraw();
    }
    ResetTouch();
}

void SingleHeroContrl::TakeStartPoint() {
    // Where a touch is also reported as a mouse button, this branch stores the point and the touch
    // branch below then finds curTouchPos taken, so one press sets one start.
    if (Input::GetMouseButtonDown(0) && curTouchPos == kNone) {
        validTouch = true;
        curTouchPos = Pointer();
        engine::Debug::Log("Set StartTouchPos - " + TouchList(InputHelper::GetTouches()));
    }
    std::vector<engine::Touch> touches = InputHelper::GetTouches();
    if (!touches.empty() && touches[0].phase == TouchPhase::Began && curTouchPos == kNone &&
        FirstTouchIn(TouchPhase::Began)) {
        validTouch = true;
        curTouchPos = Input::GetTouch(0).position;
        engine::Debug::Log("Set StartTouchPos - " + TouchList(touches));
    }
}

// Moves the drag's start to the pointer when a limit is reached. RateStep turns by the distance
// from that start, so the player can turn back at once instead of first dragging back over the
// whole way past the limit.
void SingleHeroContrl::ResetStartTouchPosOutRange() {
    if (Input::GetMouseButton(0)) {
        validTouch = true;
        curTouchPos = Pointer();
        engine::Debug::Log("Set ResetStartTouchPosOutRange - " + TouchList(InputHelper::GetTouches()));
        return;
    }
    std::vector<engine::Touch> touches = InputHelper::GetTouches();
    if (!touches.empty() && touches[0].phase == TouchPhase::Moved && FirstTouchIn(TouchPhase::Moved)) {
        validTouch = true;
        curTouchPos = Input::GetTouch(0).position;
        engine::Debug::Log("Set ResetStartTouchPosOutRange - " + TouchList(touches));
    }
}

void SingleHeroContrl::Drag() {
    engine::Debug::Log("validTouch");
    // On a phone without a touch this update the last point is kept, which counts as holding
    // still.
    Vector2 now = curTouchPos2;
    if (!Mobile())
        now = Pointer();
    else if (Input::touchCount() > 0)
        now = Input::GetTouch(0).position;
    curTouchPos1 = curTouchPos2;
    curTouchPos2 = now;
    // On the first drag after a press there is no earlier point; making both equal gives an offset
    // of zero instead of a leap from kNone.
    if (first) {
        curTouchPos1 = curTouchPos2;
        first = false;
    }
    touchOffset = curTouchPos2 - curTouchPos1;
    if (touchOffset.magnitude() <= kStillMove) {
        // Only an unbroken run of still updates brings on the sway; one movement starts the count
        // again.
        if (++miniBreathCount >= kSwayAfter) SwayStep();
    } else {
        miniBreathCount = 0;
    }
    // Runs for a still finger too: like a joystick, a finger held away from its start keeps
    // turning the archer.
    RateStep();
}

void SingleHeroContrl::RateStep() {
    Vector2 d = curTouchPos2 - curTouchPos;
    float length = d.magnitude();
    // The turn axis is the drag rotated by 90 degrees: dragging right raises the yaw, dragging up
    // lowers the pitch angle, which tilts the view upwards.
    Vector3 u = Vector3(-d.y, d.x, 0.0f).normalized();
    double m = std::min(length, kDragCap);
    double gain = length < kGainThreshold ? kGainBelow : static_cast<double>(length) * kGainFactor;
    // Degrees per second. A drag of 50 gives 50 * 6.565 * 0.01 = 3.3 and one of 100 gives 100 *
    // 10.1 * 0.01 = 10.1. Past 150 the first factor stays put while the gain grows on: 200 gives
    // 150 * 20.2 * 0.01 = 30.3.
    double rate = m * gain * kRateScale;
    float step = static_cast<float>(static_cast<double>(engine::Time::deltaTime()) * rate);
    Vector3 e = Wrap360(myTransform->localEulerAngles() + u * step);
    // Dragging upwards stops at 80 percent of the other limits: with offsetLimite 5 at 344, that
    // is 16 degrees up, against 20 for the rest.
    Clamp(e, 360.0f - 0.8f * 4.0f * offsetLimite);
    myTransform->SetLocalEulerAngles(e);
}

void SingleHeroContrl::SwayStep() {
    engine::Debug::Log("Called Breath");
    float t = engine::Time::time();
    float dt = engine::Time::deltaTime();
    // These are rates times the frame time, so the sway adds up the same at any frame rate: the
    // pitch swings about half a degree to each side in some 12.6 s, the yaw a tenth of a degree in
    // 6.3 s.
    breathDir = Vector3(std::cos(0.5f * t) * 0.25f * dt, std::sin(t) * 0.1f * dt, 0.0f);
    Vector3 e = Wrap360(myTransform->localEulerAngles() + breathDir);
    Clamp(e, 360.0f - 4.0f * offsetLimite);
    myTransform->SetLocalEulerAngles(e);
}

// Expects angles already wrapped to 0..360, where values above 180 stand for negative turns. With
// offsetLimite 5 the limit is 20: a yaw of 350 (-10) passes, 330 (-30) becomes 340, and 30 becomes
// 20. Each side that is cut also restarts the drag from the pointer.
void SingleHeroContrl::Clamp(Vector3& e, float pitchUpBound) {
    const float limit = 4.0f * offsetLimite;
    if (e.x > 180.0f && e.x < pitchUpBound) {
        ResetStartTouchPosOutRange();
        e.x = pitchUpBound;
    }
    if (limit < e.x && e.x < 180.0f) {
        ResetStartTouchPosOutRange();
        e.x = limit;
    }
    if (e.y > 180.0f && e.y < 360.0f - limit) {
        ResetStartTouchPosOutRange();
        e.y = 360.0f - limit;
    }
    if (limit < e.y && e.y < 180.0f) {
        ResetStartTouchPosOutRange();
        e.y = limit;
    }
}

// Runs after Update, so the camera takes the pose that this frame's drag has just produced.
void SingleHeroContrl::LateUpdate() {
    if (!cameraFollowPos || !cameraPos || !ShootCameraTrans) return;
    ShootCameraTrans->SetPosition(cameraPos->position());
    ShootCameraTrans->SetRotation(cameraPos->rotation());
}

void SingleHeroContrl::OnVertical(const MsgData&) {
    engine::Debug::Log("OnVertical");
    // A message that arrives after the release finds canOp false and must not start the move to
    // the sight.
    if (!canOp || !hand || !ShootCameraTrans) return;
    cameraPos = hand->GetCamera();
    ZoomPos = ShotRules::Current().ZoomPosition(ZoomPos);
    // An archer resting turned takes the sight's place turned with it about its own pivot, so that the
    // crosshair stays on the line of sight.
    if (restTurned_) {
        const Vector3 pivot = myTransform->position();
        engine::Transform* parent = ShootCameraTrans->parent();
        // ZoomPos is local to the camera's parent while the pivot is a world position, so the turn
        // is done in world space and converted back. Without a parent the two spaces are the same.
        const Vector3 zoom = parent ? parent->TransformPoint(ZoomPos) : ZoomPos;
        const Vector3 turned = pivot + restAim_ * (zoom - pivot);
        ZoomPos = parent ? parent->InverseTransformPoint(turned) : turned;
    }
    // The archer may be destroyed while the tween runs; the handle then yields null and the
    // completion does nothing.
    engine::Handle<SingleHeroContrl> self(this);
    CameraMoveTween = engine::DOLocalMove(ShootCameraTrans, ZoomPos, kZoomMoveTime / AnimatorSpeed())
                          ->SetEase(engine::Ease::OutSine)
                          ->OnComplete([self] {
                              SingleHeroContrl* me = self.Get();
                              if (!me) return;
                              if (me->cameraPos) {
                                  // The follow point first takes over the pose the camera arrived
                                  // at; otherwise LateUpdate would make the view jump in the first
                                  // following frame.
                                  me->cameraPos->SetPosition(me->ShootCameraTrans->position());
                                  me->cameraPos->SetRotation(me->ShootCameraTrans->rotation());
                              }
                              UnsafeMsgCenter::Send(MessageDefine::Msg_AimPos);
                              me->cameraFollowPos = true;
                          });
}

void SingleHeroContrl::CancelDraw() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_EnablePasue, true);
    cameraFollowPos = false;
    hand->Idle();
    engine::Handle<SingleHeroContrl> self(this);
    // The draw's tweens are stopped first, or they would pull the camera towards the sight while
    // the new ones bring it back.
    if (CameraViewTween) CameraViewTween->Kill();
    CameraViewTween =
        engine::DOFieldOfView(ShootCamera, kNeutralFov, kCancelTime)->SetEase(engine::Ease::InSine);
    if (CameraMoveTween) CameraMoveTween->Kill();
    Vector3 origin = cameraOriginPos;
    CameraMoveTween = engine::DOMove(ShootCameraTrans, origin, kCancelTime)
                          ->SetEase(engine::Ease::InSine)
                          ->OnComplete([self, origin] {
                              if (SingleHeroContrl* me = self.Get())
                                  me->ShootCameraTrans->SetPosition(origin);
                          });
    if (CameraRotateTween) CameraRotateTween->Kill();
    CameraRotateTween = engine::DORotateQuaternion(ShootCameraTrans, cameraOriginRotation, kCancelTime)
                            ->SetEase(engine::Ease::InSine)
                            ->OnComplete([self] {
                                // Input opens only when the camera is back; a press during the
                                // return would save a halfway pose as the new origin.
                                if (SingleHeroContrl* me = self.Get()) me->canOp = true;
                            });
}

void SingleHeroContrl::ResetTouch() {
    validTouch = false;
    curTouchPos = curTouchPos1 = curTouchPos2 = kNone;
}

// Sets the world rotation the archer rests in and makes OnVertical turn the sight's place with it,
// until ResetPos clears both.
void SingleHeroContrl::SetRestAim(const engine::Quaternion& aim) {
    restAim_ = aim;
    restTurned_ = true;
    myTransform->SetRotation(aim);
}

void SingleHeroContrl::ResetPos() {
    restAim_ = engine::Quaternion::identity();
    restTurned_ = false;
    myTransform->SetEulerAngles(Vector3::zero());
    if (hand) hand->Idle();
}

// Ends a draw without a shot. Killed tweens don't run their completions, so none can start the
// following or reopen input later, and with the touch cleared the finger's release does nothing.
void SingleHeroContrl::TimeOut() {
    cameraFollowPos = false;
    if (hand) hand->Idle();
    for (auto* t : {&CameraViewTween, &CameraMoveTween, &CameraRotateTween})
        if (*t) (*t)->Kill();
    ResetTouch();
}

void SingleHeroContrl::Shoot() {
    canOp = false;
    cameraFollowPos = false;
    if (ShootCamera) ShootCamera->SetFieldOfView(kNeutralFov);
    if (hand) hand->Shoot();
    // The rules hear of the release before the listeners of Msg_Shoot do.
    ShotRules::Current().OnRelease();
    UnsafeMsgCenter::Send(MessageDefine::Msg_EnableTargetMove, false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_Shoot);
    UnsafeMsgCenter::Send(MessageDefine::Msg_ScreenBlink, false);
}

void SingleHeroContrl::CastAimRay() {
    GameShare::HitCollider = false;
    Vector3 camera = ShootCameraTrans->position();
    engine::Transform* crosshair = hand->GetZhunxing();
    Vector3 dir = crosshair ? (crosshair->position() - camera).normalized() : ShootCameraTrans->forward();

    ShotRules& rules = ShotRules::Current();
    float distance = rules.TargetDistance();
    float wind = rules.Wind();
    int side = rules.WindDir();

    // defend is a percentage: wind 5 with defend 20 leaves 4, a shift of 0.24. A value of 100 or
    // more leaves no shift, never one against the wind.
    float resisted = wind * static_cast<float>(equipArrow.defend / -100.0 + 1.0);
    float shift = resisted > 0.0f ? kWindShift * resisted : 0.0f;
    // Wind moves the ray's start sideways and leaves its direction alone, so the deviation is the
    // same at every distance.
    Vector3 origin = camera + Vector3(side != 0 ? shift : -shift, 0.0f, 0.0f);

    float length = distance + kRayExtra;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, dir, hit, length, engine::LayerMask::GetMask("Target"))) {
        GameShare::HitCollider = true;
        // The collider may sit on a child of the target, hence the search upwards. HitTarget is
        // left unchanged when nothing is hit, so it means something only while HitCollider is
        // true.
        GameShare::HitTarget = GameUtil::GetComponentInParent<Target>(hit.transform());
        rules.OnAimed(hit.point, true);
        UnsafeMsgCenter::Send(MessageDefine::Msg_HitPos, hit.point);
        return;
    }
    GameShare::HitCollider = false;
    // A miss still needs a point for the arrow to fly to: at distance 70 it lies 83 along the line
    // of sight.
    Vector3 end = camera + dir * length;
    rules.OnAimed(end, false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_HitPos, end);
}
