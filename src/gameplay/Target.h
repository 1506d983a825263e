#pragma once
// The component on every target template: assembles the target from its frame and faces before its first
// frame, grades hit points by their distance from the nearest face centre, makes hit points for a distance
// (duel replays) and pauses and resumes its movers on "Msg_EnableTargetMove".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "gameplay/OneShotData.h"
#include "shell/Subscriptions.h"

class TargetSurface;
class TargetRotate;
class TargetYeg;
class TargetLRMove;

class Target : public engine::MonoBehaviour, public Subscriptions {
public:
    enum class FrameType {
        Basic = 0,
        Sheep = 1,
        Deer = 2,
        Elephant = 3,
        Giraffe = 4,
        Bear = 5,
        Pig = 6,
        Wolf = 7,
        Rabbit = 8,
        Snow = 9,
        Flower = 10,
        ChineseKnot = 11,
        Star = 12,
        Circle = 13,
        SixPointStar = 14,
        Hourglass = 15,
        DoubleTS = 16,
        FiveSquareS = 17,
        CrossH = 18,
        DoubleTH = 19,
        FiveSquareH = 20,
        FiveStarH = 21,
        S = 22,
        Curve1 = 23,
        Curve2 = 24,
        Curve3 = 25,
        Vertical = 26,
        VerticalCover = 27,
        CubeLRCover = 28,
        BarYeg = 29,
        TriangleYeg = 30,
        Windmill = 31,
        BarMove = 32,
    };

    enum class TargetMoveType {
        Fix = 0,
        RepeatMove = 1,
        PingpongMove = 2,
        Rotate = 3,
        FBYeg = 4,
        LRYeg = 5,
        LRMove = 6
    };

    static inline const std::string centerName = "center";
    static inline const std::string rotateName = "rotate";
    static inline const std::string mountName = "mount_";
    static inline const std::string wayRootName = "waypoint";

    int mountNum = 1;
    // Ping-pong direction, shared by all faces.
    int flag = 1;
    std::vector<engine::Transform*> TargetMountTrans;
    std::vector<engine::Transform*> TargetSurfaceTrans;
    std::vector<engine::Transform*> TargetCenterTrans;
    // A way point missing from the group leaves an empty slot.
    std::vector<engine::Transform*> WayPoints;
    std::vector<TargetSurface*> surfaces;
    engine::Transform* wayRoot = nullptr;
    TargetRotate* rotate = nullptr;
    TargetYeg* yeg = nullptr;
    TargetLRMove* move = nullptr;
    // The moving mount of the frames whose mount walks (CrossH, DoubleTH, FiveSquareH, FiveStarH).
    TargetSurface* moveBase = nullptr;
    TargetMoveType MoveType = TargetMoveType::Fix;
    // Set on the template.
    FrameType SelfType = FrameType::Basic;
    // Owner in duel modes.
    int PlayerIndex = 0;
    // Of the last measured point: degrees 0..360 around its centre, and distance within the face's plane.
    float angle = 0.0f;
    float distance = 0.0f;
    // The face nearest to the last measured point; the duel modes clear it at the start of every turn.
    engine::Transform* HitSurface = nullptr;

    // Readers use the centre with this index.
    int index() const { return index_; }

    // The campaign arrow's grade of a hit point.
    int GetGradeByHitPos(const engine::Vector3& point);
    // The duel grade of a hit point for the shooter `playerIndex`; a new record, valid.
    std::shared_ptr<OneShotData> GetGradeByHitPosPvp(const engine::Vector3& point, int playerIndex);
    // 11 (X), 10..1, then 0 on a plain frame whose collider was hit, else -1; single precision.
    int GetGradeByDistance(float d) const;
    // Face i's centre, or null.
    engine::Transform* GetTargetCenter(int i) const;
    // Where a face that walks a path is on average: the middle of its way points, in the faces' plane.
    // Nothing for a face that does not walk.
    std::optional<engine::Vector3> PathCentre() const;
    // A point in a centre's plane at distance r from it (a random face, a random whole degree).
    engine::Vector3 GetHitPosByDistance(float r);
    // The same around the first face's centre at the given angle in degrees.
    engine::Vector3 GetHitPosByDistance(float r, float angle);

    void PauseMove();
    void ResumeMove();

    // Faces per frame type, and the mover a frame type uses.
    static int MountCountOf(FrameType type);
    static bool HasMovingMount(FrameType type);

    void Awake() override;
    void Start() override;

private:
    void OnEnableTargetMove(bool on);
    // Measures p against every face: sets HitSurface, distance, angle and GameShare::HitDistance.
    float MeasurePoint(const engine::Vector3& p);
    engine::Vector3 HitPosAround(engine::Transform* center, float r, float angleDeg);
    void AssembleFaces();
    void SetUpMovement();
    int NextWayIndex(int i);
    void WalkStep(TargetSurface* surface);
    void SetMoving(bool on);

    int index_ = 0;
};
