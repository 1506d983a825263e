#pragma once
// A player for tests and benchmarks that shoots through a shooter's real touch input (finger 0): it presses
// on the play area, holds while the bow draws and the view settles on the sight, moves the finger like a
// joystick to turn the aim, and lifts the finger to release. It never touches the shooter's state.
//
// The aiming archer computes where the target's centre will be when the arrow leaves (the target's movers
// keep running until the release: walking faces and mounts, sliding bars, swinging and turning parts), and
// which turn of the hand puts the shot there: the ray runs from the camera through the sight's crosshair,
// and its origin is shifted sideways by the wind less the arrow's resistance. It turns at most a player's
// pace a frame (the finger stays on the screen) and lifts the finger once the release frame's shot lands
// in the X. The straight archer never moves the finger: it releases as soon as the view is on the sight.
//
// Frame timing it relies on: touches injected before a frame take effect in that frame; a frame's drag turns
// the hand by the finger's offset from the start point; the frame that sees the finger lift casts the ray
// with the aim of the frame before, after the movers (made before the shooter) have taken their step.
#include <vector>

#include "engine/Math.h"

class SingleHeroContrl;
class Target;

class ArcherBot {
public:
    enum class Style { Aiming, Straight };
    struct Wind {
        float strength = 0.0f;
        // 1 pushes the shot towards +x, 0 towards -x.
        int side = 0;
    };
    // One released arrow: the centre aimed at and how far from it (in its face's plane) the shot was
    // expected to land, in metres; -1 for the straight archer, which does not look.
    struct Shot {
        engine::Vector3 aimedAt;
        float expectedMiss = 0.0f;
    };

    static constexpr engine::Vector2 kPlayPoint{540.0f, 960.0f};
    // A shot expected this close to the centre is released (the X is 0.058 m).
    static constexpr float kReleaseMiss = 0.02f;
    // The finger stays within this many pixels of its start point.
    static constexpr float kMaxReach = 420.0f;

    // When a draw may begin: not yet (the mode is still announcing the arrow; a draw not yet on the sight is
    // let go), as soon as the shooter takes touches, or now although it does not (a mode whose first touch
    // starts play).
    enum class Press { Wait, WhenReady, Now };

    explicit ArcherBot(Style style, engine::Vector2 playPoint = kPlayPoint);

    // Before a frame of `dt` unscaled seconds: this frame's touch for the shooter. An aim under way goes on
    // whatever `press` says.
    void Act(SingleHeroContrl* shooter, Target* target, const Wind& wind, float dt,
             Press press = Press::WhenReady);
    // Lifts a finger that is down (the shooter is being left).
    void Lift();

    bool touching() const { return state_ != State::Idle; }
    const std::vector<Shot>& shots() const { return shots_; }

private:
    enum class State { Idle, Pressed, Aiming };

    void Down();
    void Release(const Shot& shot);
    void Aim(SingleHeroContrl* shooter, Target* target, const Wind& wind, float dt);

    Style style_;
    engine::Vector2 playPoint_;
    engine::Vector2 finger_;
    State state_ = State::Idle;
    int framesInState_ = 0;
    int centre_ = -1;
    std::vector<Shot> shots_;
};
