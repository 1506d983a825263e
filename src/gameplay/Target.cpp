/*
 * Builds a target's faces from one template, walks them or their mount along way points, and
 * grades a hit point by its distance to the nearest face centre. Start fixes the move type and
 * builds the faces before it wires the movement, because the walkers are picked from what the
 * building step fills in. A walker calls back when it reaches its point, and WalkStep then sends
 * it to the next one. Each measurement overwrites the last one in the target's fields and in
 * GameShare, so results have to be read before another point is measured.
 */
#include "gameplay/Target.h"

#include <cmath>
#include <limits>

#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "gameplay/GameShare.h"
#include "gameplay/ShotRules.h"
#include "gameplay/TargetLRMove.h"
#include "gameplay/TargetRotate.h"
#include "gameplay/TargetSurface.h"
#include "gameplay/TargetYeg.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"

using engine::Transform;
using engine::Vector3;

namespace {

const char* const kFaceTemplate = "prefab/Target/Surface_1";

// One row of the grade table. GetGradeByDistance takes the first row whose upTo is not below the
// distance, so the rows must stay sorted from the smallest radius to the largest.
struct Ring {
    float upTo;
    int grade;
};

// Outer radius of each grade, in world units.
constexpr Ring kRings[] = {{0.058f, 11}, {0.09f, 10}, {0.155f, 9}, {0.229f, 8}, {0.318f, 7}, {0.399f, 6},
                           {0.491f, 5},  {0.566f, 4}, {0.654f, 3}, {0.732f, 2}, {0.814f, 1}};

// The move type a frame type fixes; false for values outside the table (the template's value stays).
bool MoveTypeOf(Target::FrameType type, Target::TargetMoveType& out) {
    int v = static_cast<int>(type);
    using M = Target::TargetMoveType;
    if (v >= 0 && v <= 9)
        out = M::Fix;
    else if (v >= 10 && v <= 21)
        out = M::RepeatMove;
    else if (v >= 22 && v <= 28)
        out = M::PingpongMove;
    else if (v == 29)
        out = M::FBYeg;
    else if (v == 30)
        out = M::LRYeg;
    else if (v == 31)
        out = M::Rotate;
    else if (v == 32)
        out = M::LRMove;
    else
        return false;
    return true;
}

}  // namespace

// The count also sets the mount names looked up: a Windmill needs mount_0 to mount_3, the other
// frames only mount_0.
int Target::MountCountOf(FrameType type) {
    return type == FrameType::Windmill ? 4 : 1;
}

// This is a range test on the enum values 18 to 21, so renumbering FrameType or putting a new type
// between CrossH and FiveStarH changes the answer.
bool Target::HasMovingMount(FrameType type) {
    int v = static_cast<int>(type);
    return v >= static_cast<int>(FrameType::CrossH) && v <= static_cast<int>(FrameType::FiveStarH);
}

void Target::Awake() {
    Listen(MessageDefine::Msg_EnableTargetMove, &Target::OnEnableTargetMove);
}

void Target::OnEnableTargetMove(bool on) {
    if (on)
        ResumeMove();
    else
        PauseMove();
}

void Target::Start() {
    mountNum = MountCountOf(SelfType);
    MoveTypeOf(SelfType, MoveType);
    if (MoveType == TargetMoveType::Rotate || MoveType == TargetMoveType::FBYeg ||
        MoveType == TargetMoveType::LRYeg || MoveType == TargetMoveType::LRMove) {
        // The mover sits on a named child of the template. If the child or its component is
        // missing, the pointer stays null, and SetMoving checks for that before using it.
        Transform* part = transform()->Find(rotateName);
        if (!part) {
            engine::Debug::LogWarning("Target: " + name() + " has no \"" + rotateName + "\" part");
        } else if (MoveType == TargetMoveType::Rotate) {
            rotate = part->gameObject()->GetComponent<TargetRotate>();
        } else if (MoveType == TargetMoveType::LRMove) {
            move = part->gameObject()->GetComponent<TargetLRMove>();
        } else {
            yeg = part->gameObject()->GetComponent<TargetYeg>();
        }
    }
    AssembleFaces();
    SetUpMovement();
}

void Target::AssembleFaces() {
    auto face = engine::Resources::Load<engine::GameObjectTemplate>(kFaceTemplate);
    if (!face) {
        engine::Debug::LogError(std::string("Target: no face template ") + kFaceTemplate);
        return;
    }
    bool mountMoves = HasMovingMount(SelfType);
    for (int i = 0; i < mountNum; ++i) {
        Transform* mount = GameUtil::FindChild(transform(), mountName + std::to_string(i));
        if (!mount) {
            engine::Debug::LogWarning("Target: " + name() + " has no " + mountName + std::to_string(i));
            // A missing mount is replaced by the target's own root, so the face still exists and
            // can be graded.
            mount = transform();
        }
        engine::GameObject* go = engine::Instantiate(*face, mount, false);
        if (!go) continue;
        Transform* t = go->transform();
        // The face, mount, surface and centre lists grow together, one entry per created face.
        // MeasurePoint uses a centre's index to look up the face, so a skipped face must add to
        // none of them.
        TargetSurfaceTrans.push_back(t);
        TargetMountTrans.push_back(mount);
        t->SetLocalScale(Vector3::one());
        t->SetLocalEulerAngles(SelfType == FrameType::Circle ? Vector3(0, 0, 180) : Vector3::zero());
        if (mountMoves) {
            t->SetLocalPosition(Vector3(0, 0, 1.5f));
            // Frames with a moving mount have a single mount, so this is assigned at most once.
            // The face hangs under that mount and is carried along by it.
            moveBase = mount->gameObject()->GetComponent<TargetSurface>();
        } else {
            t->SetLocalPosition(Vector3::zero());
        }
        auto* surface = go->GetComponent<TargetSurface>();
        if (!surface) surface = go->AddComponent<TargetSurface>();
        surfaces.push_back(surface);
        Transform* center = t->Find(centerName);
        if (!center) {
            engine::Debug::LogWarning("Target: face without \"" + centerName +
                                      "\"; its own origin is the centre");
            center = t;
        }
        TargetCenterTrans.push_back(center);
    }
}

void Target::SetUpMovement() {
    bool walking = MoveType == TargetMoveType::RepeatMove || MoveType == TargetMoveType::PingpongMove;
    bool mountMoves = HasMovingMount(SelfType);
    // The callback holds a handle instead of a bare pointer and looks the target up on every call,
    // so a step is skipped when the handle yields null.
    auto step = [self = engine::Handle<Target>(this)](TargetSurface* s) {
        if (Target* t = self.Get()) t->WalkStep(s);
    };
    std::vector<TargetSurface*> walkers;
    if (mountMoves) {
        if (moveBase) walkers.push_back(moveBase);
    } else if (walking) {
        walkers = surfaces;
    }
    for (TargetSurface* w : walkers) w->OnReached = step;
    if (!walking) return;

    wayRoot = GameUtil::FindChild(transform(), wayRootName);
    if (wayRoot)
        for (int i = 0; i < wayRoot->childCount(); ++i)
            WayPoints.push_back(wayRoot->Find("wp" + std::to_string(i)));
    for (TargetSurface* w : walkers) {
        int next = NextWayIndex(w->closeWayIndex);
        // The index can lie outside the list: with no way points or only one, the ping-pong rule
        // still answers 1. The range check turns that into a null destination.
        w->MoveTo(next >= 0 && next < static_cast<int>(WayPoints.size()) ? WayPoints[next] : nullptr);
        // WalkStep later takes this index as the point just reached, so it must match the one
        // given to MoveTo.
        w->nextWayIndex = next;
    }
}

// Repeat walks wrap to 0 after the last point. Ping-pong adds flag and reverses it at the ends:
// with four points the walk goes 0, 1, 2, 3, 2, 1, 1, 2. Point 1 comes twice because stepping down
// from it gives 0, which is refused and answered with 1 while flag turns positive again.
int Target::NextWayIndex(int i) {
    int n = static_cast<int>(WayPoints.size());
    switch (MoveType) {
        case TargetMoveType::RepeatMove:
            return i < n - 1 ? i + 1 : 0;
        case TargetMoveType::PingpongMove: {
            // Way point 0 is only the start: the walk turns at the last point and again at point 1.
            int r = i + flag;
            if (r > n - 1) {
                flag = -flag;
                r = i + flag;
            }
            if (r > 0) return r;
            flag = 1;
            return 1;
        }
        default:
            return 0;
    }
}

void Target::WalkStep(TargetSurface* surface) {
    surface->closeWayIndex = surface->nextWayIndex;
    int next = NextWayIndex(surface->closeWayIndex);
    surface->nextWayIndex = next;
    surface->MoveTo(next >= 0 && next < static_cast<int>(WayPoints.size()) ? WayPoints[next] : nullptr);
}

void Target::PauseMove() {
    SetMoving(false);
}

void Target::ResumeMove() {
    SetMoving(true);
}

void Target::SetMoving(bool on) {
    // This test has to come before the switch. These frames also have the RepeatMove type, and
    // that case would switch the faces and leave the walking mount as it was.
    if (HasMovingMount(SelfType)) {
        if (moveBase) moveBase->canMove = on;
        return;
    }
    switch (MoveType) {
        case TargetMoveType::Rotate:
            if (rotate) rotate->canMove = on;
            break;
        case TargetMoveType::FBYeg:
        case TargetMoveType::LRYeg:
            if (yeg) yeg->canMove = on;
            break;
        case TargetMoveType::LRMove:
            if (move) move->canMove = on;
            break;
        case TargetMoveType::RepeatMove:
        case TargetMoveType::PingpongMove:
            for (TargetSurface* s : surfaces) s->canMove = on;
            break;
        case TargetMoveType::Fix:
            break;
    }
}

// On equal distances the face with the lower index wins. With no faces the distance becomes
// infinity, HitSurface and angle keep their old values, and no ring can match.
float Target::MeasurePoint(const Vector3& p) {
    int nearest = -1;
    float best = std::numeric_limits<float>::infinity();
    Vector3 nearestCenter;
    for (size_t i = 0; i < TargetCenterTrans.size(); ++i) {
        Vector3 c = TargetCenterTrans[i]->position();
        // Within the face's plane: the point is moved onto the centre's depth.
        float d = Vector3::Distance(c, Vector3(p.x, p.y, c.z));
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
            nearestCenter = c;
        }
    }
    if (nearest >= 0) {
        HitSurface = TargetSurfaceTrans[static_cast<size_t>(nearest)];
        angle =
            GameUtil::GetAngle(Vector3::right(), Vector3(p.x - nearestCenter.x, p.y - nearestCenter.y, 0));
    }
    distance = best;
    GameShare::HitDistance = best;
    return best;
}

// A distance of 0.1 is past the 0.058 and 0.09 rings but within 0.155, so it grades 9. Beyond
// 0.814 the answer depends on GameShare::HitCollider, so the same distance can give 0 for one shot
// and -1 for another.
int Target::GetGradeByDistance(float d) const {
    for (const Ring& ring : kRings)
        if (d <= ring.upTo) return ring.grade;
    return GameShare::HitCollider && SelfType == FrameType::Basic ? 0 : -1;
}

int Target::GetGradeByHitPos(const Vector3& point) {
    return GetGradeByDistance(MeasurePoint(point));
}

std::shared_ptr<OneShotData> Target::GetGradeByHitPosPvp(const Vector3& point, int playerIndex) {
    auto record = std::make_shared<OneShotData>();
    Target* hit = GameShare::HitTarget.Get();
    if (playerIndex == PlayerIndex && GameShare::HitCollider && hit && hit->PlayerIndex != PlayerIndex) {
        // The other player's target was hit: measure on both so the arrow can stick where it landed.
        ShotRules& rules = ShotRules::Current();
        // Both calls write GameShare::HitDistance. The local target is measured last, so its
        // distance is the one that remains when both targets exist.
        if (Target* second = rules.OpponentTarget()) second->MeasurePoint(point);
        if (Target* first = rules.LocalTarget()) first->MeasurePoint(point);
        record->result = -1;
    } else {
        record->result = GetGradeByDistance(MeasurePoint(point));
    }
    // These come from this target's own fields, which hold whatever was last measured on it.
    record->angle = angle;
    record->distance = distance;
    record->valid = true;
    return record;
}

Transform* Target::GetTargetCenter(int i) const {
    if (i < 0 || i >= static_cast<int>(TargetCenterTrans.size())) return nullptr;
    return TargetCenterTrans[static_cast<size_t>(i)];
}

// The result is the middle of the box around the points, not their mean: x values of 0, 0 and 10
// give 5. Empty slots are skipped, and the first real point starts both corners so that the origin
// cannot stretch the box.
std::optional<Vector3> Target::PathCentre() const {
    bool any = false;
    Vector3 lo, hi;
    for (const engine::Transform* w : WayPoints) {
        if (!w) continue;
        const Vector3 p = w->position();
        lo = any ? Vector3::Min(lo, p) : p;
        hi = any ? Vector3::Max(hi, p) : p;
        any = true;
    }
    if (!any) return std::nullopt;
    Vector3 centre = (lo + hi) * 0.5f;
    centre.z = transform()->position().z;
    return centre;
}

Vector3 Target::GetHitPosByDistance(float r) {
    // With no faces the index stays 0, GetTargetCenter returns null, and HitPosAround answers with
    // the bare offset.
    int face = TargetCenterTrans.size() > 1
                   ? engine::Random::Range(0, static_cast<int>(TargetCenterTrans.size()))
                   : 0;
    int degrees = engine::Random::Range(0, 360);
    return HitPosAround(GetTargetCenter(face), r, static_cast<float>(degrees));
}

Vector3 Target::GetHitPosByDistance(float r, float angleDeg) {
    return HitPosAround(GetTargetCenter(0), r, angleDeg);
}

// Angle 0 points along positive x and 90 along positive y, so r = 0.1 at 90 degrees lies 0.1 above
// the centre. On a target with one face, measuring the returned point gives r back, apart from
// rounding.
Vector3 Target::HitPosAround(Transform* center, float r, float angleDeg) {
    float rad = angleDeg * 0.017453292f;
    Vector3 offset(r * std::cos(rad), r * std::sin(rad), 0);
    // What is shared here is the offset from the centre, while the caller gets the world position.
    GameShare::hitPos = offset;
    engine::Debug::LogWarning(engine::DateTime::Now().ToString() + "--Angle :" + engine::ToString(angleDeg) +
                              " " + engine::ToString(r) + " :pos:" + offset.ToString());
    if (!center) {
        engine::Debug::LogError("Target: " + name() + " has no face to place a hit point on");
        return offset;
    }
    Vector3 c = center->position();
    return Vector3(c.x + offset.x, c.y + offset.y, c.z);
}
