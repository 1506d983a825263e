#pragma once
// A headless range for one archer: the main camera (tagged "MainCamera", with the shot camera), the hand
// with its shooter and the equipped bow, arrow and sight, a still Basic target at a distance, a waiting
// arrow, and a UI canvas for blockers. A small director stands in for the mode and the HUD: the score
// pop-up lasts `scorePopup` seconds of scaled time and then sends "Msg_CameraGoBack"; on "Msg_Ready" the
// next arrow is set up and the shooter made ready again. The campaign rules are a BasicCampaignRules.
//
// The equipment rows come from GameData (its equipment tables are read when empty); the caller chooses
// the persistent-data folder before building a scene.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/CombineHand.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/ShotRules.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"

struct ShotSceneOptions {
    float distance = 10.0f;
    int bow = 101;
    int arrow = 201;
    int sight = 301;
    float wind = 0.0f;
    int windDir = 0;
    float scorePopup = 2.0f;
    // Rows used instead of the tables' level-1 rows when their cate_id is set.
    BowLevel bowLevel;
    ArrowLevel arrowLevel;
    SightLevel sightLevel;
};

class ShotScene {
public:
    static constexpr engine::Vector2 kPlayPoint{540.0f, 960.0f};
    static constexpr float kStep = 1.0f / 60.0f;

    explicit ShotScene(const ShotSceneOptions& options = {});
    // The scene objects stay (Engine::Reset removes them); the director stops calling back.
    ~ShotScene();
    ShotScene(const ShotScene&) = delete;
    ShotScene& operator=(const ShotScene&) = delete;

    // Reads the equipment tables and categories of GameData when they are not loaded yet.
    static void LoadEquipment();

    const ShotSceneOptions& options() const { return options_; }
    engine::GameObject* root() const { return root_; }
    engine::Camera* camera() const { return camera_; }
    FollowTarget* shotCamera() const { return shot_camera_; }
    SingleHeroContrl* shooter() const { return shooter_; }
    Breath* breath() const { return breath_; }
    Target* target() const { return target_; }
    BasicCampaignRules& rules() const { return *rules_; }
    // The arrow waiting for the next shot.
    ArrowCotrl* arrow() const { return arrow_.Get(); }
    // Every arrow made so far, the waiting one last.
    const std::vector<engine::Handle<ArrowCotrl>>& arrows() const { return arrows_; }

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

    // "Msg_Ready" seen so far, and the last "Msg_HitPos" point.
    int readyCount() const { return ready_count_; }
    const engine::Vector3& lastHitPos() const { return last_hit_pos_; }

    // The director's reaction to "Msg_Ready": camera and shooter reset, a fresh arrow, shooter ready.
    void NextArrow();

private:
    ArrowCotrl* MakeArrow();

    ShotSceneOptions options_;
    engine::GameObject* root_ = nullptr;
    engine::Camera* camera_ = nullptr;
    FollowTarget* shot_camera_ = nullptr;
    SingleHeroContrl* shooter_ = nullptr;
    Breath* breath_ = nullptr;
    Target* target_ = nullptr;
    engine::Transform* canvas_ = nullptr;
    engine::Handle<engine::MonoBehaviour> director_;
    std::shared_ptr<BasicCampaignRules> rules_;
    engine::Handle<ArrowCotrl> arrow_;
    std::vector<engine::Handle<ArrowCotrl>> arrows_;
    engine::Vector2 finger_;
    int ready_count_ = 0;
    engine::Vector3 last_hit_pos_;
};
