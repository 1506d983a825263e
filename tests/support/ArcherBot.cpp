#include "ArcherBot.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Breath.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"
#include "gameplay/TargetLRMove.h"
#include "gameplay/TargetRotate.h"
#include "gameplay/TargetSurface.h"
#include "gameplay/TargetYeg.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::TouchPhase;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// What the shooter does with wind and finger offsets (gameplay/SingleHeroContrl.cpp).
constexpr float kWindShift = 0.06f;
constexpr double kGainThreshold = 64.99999;
constexpr double kGainBelow = 6.564998973727256;
constexpr double kGainFactor = 0.10099999606609344;
constexpr double kDragCap = 150.0;
constexpr double kRateScale = 0.01;
// The sliding bars' ends (gameplay/TargetLRMove.cpp).
constexpr float kSlideBound = 4.1f;

// A press the shooter did not take (it was not ready, or the frame was spent elsewhere) is given up after
// this many frames, and a draw that never settles on the sight after this many.
constexpr int kUntakenPressFrames = 3;
constexpr int kDrawFrames = 60 * 10;
// An aim that has not settled after this many frames is released as it is.
constexpr int kAimFrames = 60 * 10;

// Degrees per second the aim turns with the finger `length` pixels from the start point, and its inverse.
double RateFor(double length) {
    const double gain = length < kGainThreshold ? kGainBelow : length * kGainFactor;
    return std::min(length, kDragCap) * gain * kRateScale;
}
double LengthFor(double rate) {
    if (rate < RateFor(kGainThreshold)) return rate / (kGainBelow * kRateScale);
    if (rate <= RateFor(kDragCap)) return std::sqrt(rate / (kGainFactor * kRateScale));
    return rate / (kDragCap * kGainFactor * kRateScale);
}

float Signed(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

constexpr float kRad2Deg = 57.29577951308232f;
float Yaw(const Vector3& d) {
    return std::atan2(d.x, d.z) * kRad2Deg;
}
float Pitch(const Vector3& d) {
    return -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg;
}

// A point given in the local space of `t`, with `t` at another local pose under the same parent.
Vector3 Reposed(const Transform* t, const Vector3& localPosition, const Quaternion& localRotation,
                const Vector3& point) {
    Matrix4x4 m = Matrix4x4::TRS(localPosition, localRotation, t->localScale());
    if (const Transform* parent = t->parent()) m = parent->localToWorldMatrix() * m;
    return m.MultiplyPoint3x4(point);
}

Vector3 AfterSlide(const TargetLRMove& bar, const Transform* t, const Vector3& at, float dt, int frames) {
    if (!bar.canMove) return at;
    Vector3 local = t->localPosition();
    float flag = bar.flag;
    for (int i = 0; i < frames; ++i) {
        local = local + bar.moveDir * (flag * bar.speed) * dt;
        if (local.x >= kSlideBound) {
            local.x = kSlideBound;
            flag = -flag;
        } else if (local.x <= -kSlideBound) {
            local.x = -kSlideBound;
            flag = -flag;
        }
    }
    return Reposed(t, local, t->localRotation(), t->InverseTransformPoint(at));
}

Vector3 AfterTurn(const TargetRotate& wheel, const Transform* t, const Vector3& at, float dt, int frames) {
    if (!wheel.canMove) return at;
    Quaternion q = t->localRotation();
    for (int i = 0; i < frames; ++i)
        q = (q * Quaternion::AngleAxis(wheel.speed * dt, Vector3::up())).normalized();
    return Reposed(t, t->localPosition(), q, t->InverseTransformPoint(at));
}

Vector3 AfterSwing(const TargetYeg& swing, const Transform* t, const Vector3& at, float dt, int frames) {
    if (!swing.canMove) return at;
    const bool lr = swing.CurrentYegType == TargetYeg::YegType::LR;
    Quaternion q = t->localRotation();
    Vector3 e = t->localEulerAngles();
    float flag = swing.flag;
    for (int i = 0; i < frames; ++i) {
        q = (q * Quaternion::AngleAxis(flag * swing.speed * dt, lr ? Vector3::up() : Vector3::right()))
                .normalized();
        e = Quaternion::EulerNearest(q, e);
        bool turned = false;
        if (lr && e.y > swing.limite && e.y < 180.0f) {
            e.y = swing.limite, turned = true;
        } else if (lr && e.y > 180.0f && e.y < 300.0f) {
            e.y = 300.0f, turned = true;
        } else if (!lr && e.x > 90.0f + swing.limite) {
            e.x = 90.0f + swing.limite, turned = true;
        } else if (!lr && e.x < 90.0f - swing.limite) {
            e.x = 90.0f - swing.limite, turned = true;
        }
        if (turned) {
            flag = -flag;
            q = Quaternion::Euler(e);
        }
    }
    return Reposed(t, t->localPosition(), q, t->InverseTransformPoint(at));
}

// Where a face centre will be after `frames` frames of `dt` seconds, the movers of its target running as
// they run now. A walking face keeps its leg: it turns only after the step that reaches a way point, so one
// frame ahead is exact and further ahead is close.
Vector3 Predict(const Transform* centre, const Transform* targetRoot, float dt, int frames) {
    const Vector3 at = centre->position();
    for (const Transform* t = centre; t; t = t->parent()) {
        engine::GameObject* go = t->gameObject();
        if (auto* walk = go->GetComponent<TargetSurface>(); walk && !walk->reached) {
            if (!walk->canMove || !walk->targetTrans.Get()) return at;
            return at + walk->moveDir * (walk->speed * dt * static_cast<float>(frames));
        }
        if (auto* bar = go->GetComponent<TargetLRMove>()) return AfterSlide(*bar, t, at, dt, frames);
        if (auto* wheel = go->GetComponent<TargetRotate>()) return AfterTurn(*wheel, t, at, dt, frames);
        if (auto* swing = go->GetComponent<TargetYeg>()) return AfterSwing(*swing, t, at, dt, frames);
        if (t == targetRoot) break;
    }
    return at;
}

// The shooter's aiming ray for any pose of its hand: the camera (locked to the sight anchor) and the
// crosshair are fixed in the hand, so both follow the hand's turn.
class Sight {
public:
    explicit Sight(const SingleHeroContrl& shooter) : hand_(shooter.myTransform) {
        const Transform* camera = shooter.ShootCameraTrans;
        const Transform* crosshair = shooter.hand ? shooter.hand->GetZhunxing() : nullptr;
        camera_ = hand_->InverseTransformPoint(camera->position());
        crosshair_ = crosshair ? hand_->InverseTransformPoint(crosshair->position())
                               : hand_->InverseTransformPoint(camera->position() + camera->forward());
    }
    // Euler angles of the hand now, signed.
    Vector3 Now() const {
        Vector3 e = hand_->localEulerAngles();
        return {Signed(e.x), Signed(e.y), e.z};
    }
    void RayAt(const Vector3& euler, Vector3& origin, Vector3& direction) const {
        const Quaternion q = Quaternion::Euler(euler);
        origin = Reposed(hand_, hand_->localPosition(), q, camera_);
        direction = (Reposed(hand_, hand_->localPosition(), q, crosshair_) - origin).normalized();
    }
    // The hand's pose that sends a ray from its camera, moved by `shift`, through `point`.
    Vector3 Solve(const Vector3& point, const Vector3& shift) const {
        const Transform* parent = hand_->parent();
        auto local = [parent](const Vector3& d) { return parent ? parent->InverseTransformDirection(d) : d; };
        Vector3 e = Now();
        for (int i = 0; i < 6; ++i) {
            Vector3 origin, direction;
            RayAt(e, origin, direction);
            const Vector3 want = local(point - (origin + shift)), have = local(direction);
            e.x += Signed(Pitch(want) - Pitch(have));
            e.y += Signed(Yaw(want) - Yaw(have));
        }
        return e;
    }
    // How far from `point`, within the plane of a face whose normal is `normal`, the ray of a pose lands
    // (the grade measures the distance across the face, ignoring depth).
    float Miss(const Vector3& euler, const Vector3& shift, const Vector3& point, const Vector3& normal) const {
        Vector3 origin, direction;
        RayAt(euler, origin, direction);
        origin = origin + shift;
        const float along = Vector3::Dot(direction, normal);
        if (std::fabs(along) < 1e-6f) return 1e9f;
        const Vector3 hit = origin + direction * (Vector3::Dot(point - origin, normal) / along);
        return Vector2::Distance(Vector2(hit.x, hit.y), Vector2(point.x, point.y));
    }

private:
    const Transform* hand_;
    Vector3 camera_;
    Vector3 crosshair_;
};

// The shift of the ray's origin for this wind and arrow.
Vector3 WindShift(const ArcherBot::Wind& wind, const SingleHeroContrl& shooter) {
    const float resisted = wind.strength * static_cast<float>(shooter.equipArrow.defend / -100.0 + 1.0);
    const float shift = resisted > 0.0f ? kWindShift * resisted : 0.0f;
    return Vector3(wind.side != 0 ? shift : -shift, 0.0f, 0.0f);
}

}  // namespace

ArcherBot::ArcherBot(Style style, Vector2 playPoint) : style_(style), playPoint_(playPoint) {}

void ArcherBot::Down() {
    finger_ = playPoint_;
    engine::Input::InjectTouch(0, TouchPhase::Began, finger_);
    state_ = State::Pressed;
    framesInState_ = 0;
    centre_ = -1;
}

void ArcherBot::Lift() {
    if (state_ != State::Idle) engine::Input::InjectTouch(0, TouchPhase::Ended, finger_);
    state_ = State::Idle;
    framesInState_ = 0;
}

void ArcherBot::Release(const Shot& shot) {
    shots_.push_back(shot);
    Lift();
}

void ArcherBot::Act(SingleHeroContrl* shooter, Target* target, const Wind& wind, float dt, Press press) {
    ++framesInState_;
    if (!shooter) {
        Lift();
        return;
    }
    switch (state_) {
        case State::Idle:
            if (press == Press::Now || (press == Press::WhenReady && shooter->canOp && !shooter->validTouch))
                Down();
            return;
        case State::Pressed:
            if (press == Press::Wait && !shooter->cameraFollowPos) {
                Lift();
            } else if (shooter->cameraFollowPos) {
                state_ = State::Aiming;
                framesInState_ = 0;
                Aim(shooter, target, wind, dt);
            } else if ((!shooter->validTouch && framesInState_ > kUntakenPressFrames) ||
                       framesInState_ > kDrawFrames) {
                Lift();
            }
            return;
        case State::Aiming:
            if (!shooter->cameraFollowPos || !shooter->validTouch) {
                // The draw ended without us (a time-out, a mode change).
                Lift();
                return;
            }
            Aim(shooter, target, wind, dt);
            return;
    }
}

void ArcherBot::Aim(SingleHeroContrl* shooter, Target* target, const Wind& wind, float dt) {
    const Sight sight(*shooter);
    const Vector3 shift = WindShift(wind, *shooter);
    std::vector<const Transform*> centres;
    for (int i = 0; target && target->GetTargetCenter(i); ++i) centres.push_back(target->GetTargetCenter(i));
    if (style_ == Style::Straight || centres.empty()) {
        Release({centres.empty() ? Vector3::zero() : centres.front()->position(), -1.0f});
        return;
    }
    // Frames run at the scaled frame time; the lift is seen one frame from now, a turn lands one frame
    // from now and its shot leaves the frame after.
    const float frame = dt * engine::Time::timeScale();
    const Transform* root = target->transform();
    if (centre_ < 0 || centre_ >= static_cast<int>(centres.size())) {
        // The face the least turn away.
        float best = 1e9f;
        for (size_t i = 0; i < centres.size(); ++i) {
            Vector3 turn = sight.Solve(Predict(centres[i], root, frame, 2), shift) - sight.Now();
            float size = std::fabs(Signed(turn.x)) + std::fabs(Signed(turn.y));
            if (size < best) best = size, centre_ = static_cast<int>(i);
        }
    }
    const Transform* centre = centres[static_cast<size_t>(centre_)];
    const Vector3 normal = centre->forward();

    const Vector3 atRelease = Predict(centre, root, frame, 1);
    const float miss = sight.Miss(sight.Now(), shift, atRelease, normal);
    if (miss <= kReleaseMiss || framesInState_ > kAimFrames) {
        Release({atRelease, miss});
        return;
    }

    const Vector3 want = sight.Solve(Predict(centre, root, frame, 2), shift);
    const Vector3 now = sight.Now();
    const float pitch = Signed(want.x - now.x), yaw = Signed(want.y - now.y);
    const double turn = std::sqrt(static_cast<double>(pitch) * pitch + static_cast<double>(yaw) * yaw);
    // The drag turns the hand by (-d.y, d.x) per unit of finger offset d.
    double length = turn > 0.0 ? LengthFor(turn / frame) : 0.0;
    length = std::min(length, static_cast<double>(kMaxReach));
    const Vector2 start = shooter->curTouchPos;
    const Vector2 dir = turn > 0.0 ? Vector2(yaw, -pitch) * static_cast<float>(1.0 / turn) : Vector2::zero();
    finger_ = start + dir * static_cast<float>(length);
    engine::Input::InjectTouch(0, TouchPhase::Moved, finger_);
}
