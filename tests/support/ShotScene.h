#pragma once
// The practice range (gameplay/TestRange.h) with what tests add: touches of finger 0, frame stepping, one
// whole shot, and a UI canvas for blockers.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "gameplay/CombineHand.h"
#include "gameplay/TestRange.h"

using ShotSceneOptions = TestRangeOptions;

class ShotScene {
public:
    static constexpr engine::Vector2 kPlayPoint{540.0f, 960.0f};
    static constexpr float kStep = 1.0f / 60.0f;

    explicit ShotScene(const ShotSceneOptions& options = {});
    ShotScene(const ShotScene&) = delete;
    ShotScene& operator=(const ShotScene&) = delete;

    static void LoadEquipment() { TestRange::LoadEquipment(); }

    TestRange& range() { return range_; }
    const ShotSceneOptions& options() const { return range_.options(); }
    engine::GameObject* root() const { return range_.root(); }
    engine::Camera* camera() const { return range_.camera(); }
    FollowTarget* shotCamera() const { return range_.shotCamera(); }
    SingleHeroContrl* shooter() const { return range_.shooter(); }
    Breath* breath() const { return range_.breath(); }
    Target* target() const { return range_.target(); }
    PracticeShotRules& rules() const { return range_.rules(); }
    ArrowCotrl* arrow() const { return range_.arrow(); }
    const std::vector<engine::Handle<ArrowCotrl>>& arrows() const { return range_.arrows(); }
    int readyCount() const { return range_.readyCount(); }
    const engine::Vector3& lastHitPos() const { return range_.lastHitPos(); }
    void NextArrow() { range_.NextArrow(); }

    // A raycast UI image centred at a screen point.
    engine::GameObject* AddUiBlocker(engine::Vector2 center, engine::Vector2 size);

    // Touches of finger 0; they take effect in the next frame.
    void Press(engine::Vector2 at = kPlayPoint);
    void MoveTo(engine::Vector2 at);
    void Release();

    static void Frame(float dt = kStep);
    static void Frames(int n, float dt = kStep);
    // Steps frames until `done` holds (checked after each frame); false after maxFrames frames.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000, float dt = kStep);

    // One whole shot: press on the play area, wait for the aim view, move the finger by `drag` pixels,
    // hold `holdFrames` frames, release, and run until "Msg_Ready". The grade booked by the shot, or none
    // when the cycle did not end within maxFrames frames.
    std::optional<int> ShootOnce(engine::Vector2 drag = {}, int holdFrames = 1, int maxFrames = 3000);

private:
    TestRange range_;
    engine::Transform* canvas_ = nullptr;
    engine::Vector2 finger_;
};
