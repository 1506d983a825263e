/*
 * Runs one arrow through waiting, flying and finished, held in two flags: neither set, shoot set,
 * then stay set with shoot cleared. OnHitPos has to come before OnShoot, because it fixes the
 * direction, grade and camera mode that the launch and the flight read. Update then moves the
 * arrow through FlyGraded or FlyMissing, chosen by the sign of result. FlyGraded ends in Book and
 * Stick, and Stick starts a shake tween that works on the pose saved there.
 */
#include "gameplay/ArrowCotrl.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "gameplay/Breath.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/ShotRules.h"
#include "gameplay/Target.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kSpin = 1200.0f;
constexpr float kGround = 0.09f;
constexpr float kPastTarget = 10.0f;
const Vector3 kShakeStrength(5.0f, 5.0f, 0.0f);


}  // namespace

void ArrowCotrl::Awake() {
    myTransform = transform();
    rotateTrans = myTransform->Find("rotate");
    Head = myTransform->Find("head");
    if (!Head) {
        engine::Debug::LogError("ArrowCotrl: " + name() + " has no head");
        // Falling back to the root keeps Head non-null, since the flight, the camera and the shake
        // use it unchecked.
        Head = myTransform;
    }
    // Both listeners must still be reached while the object is inactive: OnHitPos switches it off
    // and OnShoot switches it on again.
    Listen(MessageDefine::Msg_HitPos, &ArrowCotrl::OnHitPos);
    Listen(MessageDefine::Msg_Shoot, &ArrowCotrl::OnShoot);
}

void ArrowCotrl::Start() {
    relativeDis = Vector3::Distance(Head->position(), myTransform->position());
    // With fewer than three children the trail is loaded and hung on the head; otherwise the
    // second child is taken as the trail. Stick destroys whichever it was.
    if (myTransform->childCount() < 3) {
        if (auto trail =
                engine::Resources::Load<engine::GameObjectTemplate>("prefab/arrow/Effect_Arrow_Flying"))
            eff = engine::Instantiate(*trail, Head);
    } else {
        eff = myTransform->GetChild(1)->gameObject();
    }
}

FollowTarget* ArrowCotrl::Camera() {
    // The main camera is looked up again whenever the handle is empty. The result can still be
    // null, so callers test it.
    if (!camera_.Get()) {
        engine::Camera* cam = engine::Camera::main();
        followCamera = cam ? cam->transform() : nullptr;
        followCameraScript = cam ? cam->GetComponent<FollowTarget>() : nullptr;
        camera_ = followCameraScript;
    }
    return camera_.Get();
}

bool ArrowCotrl::OnTurn() const {
    return ShotRules::Current().TakesShot(PlayerIndex);
}

void ArrowCotrl::OnHitPos(const Vector3& point) {
    // Until the launch a further hit point replaces the earlier one; once the arrow flies or has
    // finished, nothing changes its aim.
    if (shoot || stay || !OnTurn()) return;
    hitPos = point;
    // The grade is settled before the flight, so the flight only plays it out: zero or more flies
    // to the face, a negative result flies past.
    const ArrowGrade grade = ShotRules::Current().GradeArrow(PlayerIndex, CurTarget(), hitPos);
    result = grade.result;
    mode = static_cast<int>(grade.closeUp ? CameraMode::CloseUp : CameraMode::Normal);
    Breath* breath = HandBreath();
    // Without a hand the arrow starts from where it already is.
    originPos = breath ? breath->GetHandArrowPos() : myTransform->position();
    dir = (hitPos - originPos).normalized();
    myTransform->SetPosition(originPos);
    // A hit point equal to the origin gives a zero direction, which has no rotation to look along,
    // so the old one stays.
    if (dir.sqrMagnitude() > 0.0f) myTransform->SetRotation(Quaternion::LookRotation(dir));
    gameObject()->SetActive(false);
}

void ArrowCotrl::OnShoot(const MsgData&) {
    if (shoot || stay || !OnTurn()) return;
    gameObject()->SetActive(true);
    shoot = true;
    FollowTarget* cam = Camera();
    // shoot is already set, so without a follow camera the arrow still flies.
    if (!cam) return;
    cam->SetMode(static_cast<CameraMode>(mode));
    if (mode != static_cast<int>(CameraMode::CloseUp)) {
        cam->SetTarget(Head);
        cam->ConfirmTrackMode();
        cam->smoothing = 14.0f;
        cam->StartFollow();
        return;
    }
    Vector3 head = Head->position();
    float side = engine::Random::Range(0, 10) >= 7 ? -0.6f : 0.6f;
    // The close-up camera waits ahead of the arrow and to one side: with the head at x 1.0 it
    // stands at 0.4 or 1.6, and 2.5 further along z than the arrow's root.
    cam->transform()->SetPosition(Vector3(head.x + side, head.y - 0.1f, myTransform->position().z + 2.5f));
    cam->Look(Head);
    cam->smoothing = 6.0f;
}

void ArrowCotrl::Update() {
    if (!shoot || stay) return;
    float dt = engine::Time::deltaTime();
    myTransform->Rotate(Vector3::forward(), kSpin * dt, engine::Space::Self);
    // At speed 20 a frame of 0.02 seconds moves the arrow 0.4 units. The spin is about the arrow's
    // own forward axis, so it does not bend the path.
    Vector3 step = dir * speed * dt;
    if (result >= 0)
        FlyGraded(step);
    else
        FlyMissing(step);
}

namespace {

// Flight tests compare z only. Without a target or a centre transform the plane comes from the
// rules' target distance.
float PlaneZ(::Target* target) {
    if (engine::Transform* centre = target ? target->GetTargetCenter(0) : nullptr)
        return centre->position().z;
    return ShotRules::Current().TargetDistance();
}

}  // namespace

void ArrowCotrl::FlyGraded(const Vector3& step) {
    temp = myTransform->position() + step;
    // The test looks one step ahead with the tip. With the plane at z 18, a level arrow whose next
    // root position is 17.4 has its tip at 18.063 and sticks now; temp is dropped and Stick places
    // the arrow instead.
    if ((temp + myTransform->forward() * arrowLengh).z >= PlaneZ(CurTarget())) {
        // Booking comes first, so the grade is in the rules before Stick asks them for the stuck
        // target and sends Msg_ShowScoreAnim.
        Book();
        Stick();
        if (FollowTarget* cam = Camera()) {
            cam->StopLook();
            cam->StopAndLookAtTarget();
        }
        return;
    }
    myTransform->SetPosition(temp);
}

void ArrowCotrl::FlyMissing(const Vector3& step) {
    temp = myTransform->position() + step;
    float plane = PlaneZ(CurTarget());
    // enterOutBranch makes this a single step: the camera stops following as the arrow passes the
    // plane, while the arrow flies on.
    if (!enterOutBranch && temp.z + arrowLengh >= plane) {
        enterOutBranch = true;
        if (FollowTarget* cam = Camera()) cam->StopAndLookAtTarget();
        myTransform->SetPosition(temp);
        return;
    }
    // With the plane at 18 the arrow is hidden once its root z plus 0.663 reaches 28.
    if (temp.z + arrowLengh >= plane + kPastTarget) {
        shoot = false;
        stay = true;
        gameObject()->SetActive(false);
        return;
    }
    // The head's next height decides the landing; the root is then set to ground height and the
    // arrow stays visible there.
    if (Head->position().y + step.y < kGround && shoot) {
        shoot = false;
        stay = true;
        if (FollowTarget* cam = Camera()) cam->StopAndLookAtTarget();
        temp.y = kGround;
    }
    myTransform->SetPosition(temp);
}

void ArrowCotrl::Book() {
    ShotRules::Current().BookArrow(result);
}

void ArrowCotrl::Stick() {
    shoot = false;
    stay = true;
    ::Target* stuck = ShotRules::Current().StuckTarget(CurTarget());
    // The rules may name another target than the one aimed at; the aimed one is the fallback.
    if (!stuck) stuck = CurTarget();
    if (stuck) {
        // Keeping the world pose while changing parent avoids a jump, and from here the arrow
        // moves with the face.
        if (stuck->HitSurface) myTransform->SetParent(stuck->HitSurface, true);
        float plane = PlaneZ(stuck);
        float f = myTransform->forward().z;
        // Slides the arrow along its own axis until the head lies on the plane: head at z 17.6,
        // plane at 18 and forward z 0.8 give a move of 0.5. A zero forward z would divide by zero.
        if (f != 0.0f)
            myTransform->SetPosition(myTransform->position() +
                                     myTransform->forward() * ((plane - Head->position().z) / f));
    }
    if (auto* audio = GetComponent<engine::AudioSource>();
        audio && SoundManager::GetInstance()->isEffectOpen())
        audio->Play();
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowScoreAnim);
    if (eff) {
        engine::Object::Destroy(eff);
        eff = nullptr;
    }

    // The shake turns the arrow about its stuck head and always ends in the pose it stuck in.
    stuck_position_ = myTransform->localPosition();
    // The pose is read after the reparenting and the slide, because it is local to the new parent.
    stuck_rotation_ = myTransform->localRotation();
    engine::Transform* parent = myTransform->parent();
    // Kept in the same space as localPosition, so ApplyShake can subtract the two.
    stuck_head_ = parent ? parent->InverseTransformPoint(Head->position()) : Head->position();
    shake_euler_ = Vector3::zero();
    shake = true;
    // The tween's callbacks hold a handle rather than this, so they do nothing if the arrow is
    // gone before the shake ends.
    engine::Handle<ArrowCotrl> self(this);
    shake_tween_ =
        engine::DOTween::Shake([self] { return self.Get() ? self.Get()->shake_euler_ : Vector3::zero(); },
                               [self](Vector3 e) {
                                   if (ArrowCotrl* me = self.Get()) me->ApplyShake(e);
                               },
                               0.5f, kShakeStrength, 20, 5.0f, true)
            ->SetTarget(myTransform)
            ->OnComplete([self] {
                ArrowCotrl* me = self.Get();
                if (!me) return;
                me->shake = false;
                me->shake_euler_ = Vector3::zero();
                me->myTransform->SetLocalPosition(me->stuck_position_);
                me->myTransform->SetLocalRotation(me->stuck_rotation_);
            });
}

void ArrowCotrl::ApplyShake(const Vector3& euler) {
    shake_euler_ = euler;
    Quaternion turned = stuck_rotation_ * Quaternion::Euler(euler);
    Vector3 toHead = stuck_head_ - stuck_position_;
    // The inverse takes the root-to-head offset out of the stuck rotation, and turned puts it into
    // the shaken one. Subtracting it from the fixed head point gives the root; a zero euler gives
    // back the stuck position.
    Vector3 turnedToHead = turned * (Quaternion::Inverse(stuck_rotation_) * toHead);
    myTransform->SetLocalRotation(turned);
    myTransform->SetLocalPosition(stuck_head_ - turnedToHead);
}
