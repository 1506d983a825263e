#pragma once
// The one interface between the shooting core and the mode being played: campaign levels and the tutorial,
// the duel against a recorded opponent, the friend challenge, the LAN duel and the balloon game each give
// one implementation. The shooter, the arrow, the shot camera and the range's displays ask it everything
// that differs between modes (the range and the wind of the current arrow, who is on turn, how an arrow is
// graded and booked, where the camera goes after the shot), so none of them asks which mode it is in.
//
// A mode installs its rules (Use) before it makes its shooter; until then, and after Engine::Reset, a
// practice range's plain rules stand in (PracticeShotRules.h).
//
// The one-archer flavour (one target, arrows booked by grade, a single ready pose) is SoloShotRules.h.
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "shell/funmsg.h"

class FollowTarget;
class Target;

// What one arrow learns when it takes the shot's hit point.
struct ArrowGrade {
    // The grade (11 X, 10..1 the rings, 0 a plain frame's collider outside the rings, -1 a miss).
    int result = -1;
    // The shot camera plays the slow-motion close-up for this arrow.
    bool closeUp = false;
};

// A pose of the shot camera: world position and world Euler angles.
struct CameraPose {
    engine::Vector3 position;
    engine::Vector3 euler;
};

// Where the shot camera goes back to on "Msg_CameraGoBack", and what follows.
struct CameraReturn {
    CameraPose pose;
    // The turn eases like the move (sine out) instead of the tweens' default ease.
    bool easeTurn = true;
    // "Msg_Ready" follows the return; false while an intro that sends it itself plays (a shoot-off).
    bool ready = true;
};

class ShotRules {
public:
    virtual ~ShotRules() = default;

    // ---- the range ----
    // Target distance of the current arrow, metres: the ray's length, the camera's reach, and the arrow's
    // plane when its target has no centre.
    virtual float TargetDistance() = 0;
    // Wind of the current arrow: strength (0 or more) and side (1 pushes the aiming ray to +x, 0 to -x).
    virtual float Wind() = 0;
    virtual int WindDir() = 0;
    // Step time in seconds of the colour lights some ranges carry.
    virtual int ColorTime() { return 1; }
    // The local player's target, and the other player's (none where one archer shoots alone).
    virtual Target* LocalTarget() = 0;
    virtual Target* OpponentTarget() { return nullptr; }
    // The local player is on turn (always, where one archer shoots alone).
    virtual bool IsMyTurn() { return true; }
    // The target of the player on turn: where the camera looks after a shot.
    Target* TurnTarget() { return IsMyTurn() ? LocalTarget() : OpponentTarget(); }

    // ---- the shooter ----
    // The aim view's local camera position, given the shooter's own.
    virtual engine::Vector3 ZoomPosition(const engine::Vector3& own) { return own; }
    // The aiming ray fixed the shot's point (`hit`: it hit a target collider), just before "Msg_HitPos".
    virtual void OnAimed(const engine::Vector3& point, bool hit) {}
    // The shooter released an arrow.
    virtual void OnRelease() {}

    // ---- the arrow ----
    // The arrow of this player takes the shot in the air.
    virtual bool TakesShot(int playerIndex) { return true; }
    // Grades an arrow of this player aimed at `target` when the hit point arrives; may move the hit point.
    virtual ArrowGrade GradeArrow(int playerIndex, Target* target, engine::Vector3& hitPos) = 0;
    // A graded arrow reached its target's plane.
    virtual void BookArrow(int grade) = 0;
    // The target a graded arrow sticks into, given its own.
    virtual Target* StuckTarget(Target* own) { return own; }

    // ---- the shot camera ----
    // The camera looks at the target from farther back and higher up (a shelf of gifts behind it).
    virtual bool WideTargetView() { return false; }
    // The camera has turned to the target after the shot (`afterTimeOut`: after a shot clock ran out, no
    // arrow flew): a miss is booked here.
    virtual void OnCameraAtTarget(bool afterTimeOut) = 0;
    // "Msg_CameraGoBack" (payload: the side of the next shooter, where modes have sides): the mode's own
    // bookkeeping at the end of a shot, and where the camera returns to.
    virtual CameraReturn OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) = 0;
    // The camera's pose for the next arrow (the mode's next-arrow step).
    virtual CameraPose NextArrowPose(const FollowTarget& camera) = 0;

    // The installed rules, else a practice range's.
    static ShotRules& Current();
    // A null pointer goes back to the practice range's rules.
    static void Use(std::shared_ptr<ShotRules> rules);
};
