#pragma once
// A practice range for one archer, built without a mode: the main camera (tagged "MainCamera", with the
// shot camera), the hand with its shooter and the equipped bow, arrow and sight, a still Basic target at a
// distance and a waiting arrow. A small director stands in for the mode and the HUD: the score pop-up
// lasts `scorePopup` seconds of scaled time and then sends "Msg_CameraGoBack"; on "Msg_Ready" the next
// arrow is set up and the shooter made ready again. The shot rules are a PracticeShotRules, so every
// booked grade can be read back. Used by the gameplay tests and the headless driver.
//
// The equipment rows come from GameData (its equipment tables are read when empty); the player is made to
// own and wear them. The caller chooses the persistent-data folder before building a range.
#include <memory>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "gameplay/ArrowCotrl.h"
#include "gameplay/Breath.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/PracticeShotRules.h"
#include "gameplay/SingleHeroContrl.h"
#include "gameplay/Target.h"

struct TestRangeOptions {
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

class TestRange {
public:
    explicit TestRange(const TestRangeOptions& options = {});
    // The scene objects stay (Engine::Reset removes them); the director stops calling back.
    ~TestRange();
    TestRange(const TestRange&) = delete;
    TestRange& operator=(const TestRange&) = delete;

    // Reads the equipment tables and categories of GameData when they are not loaded yet.
    static void LoadEquipment();

    const TestRangeOptions& options() const { return options_; }
    engine::GameObject* root() const { return root_; }
    engine::Camera* camera() const { return camera_; }
    FollowTarget* shotCamera() const { return shot_camera_; }
    SingleHeroContrl* shooter() const { return shooter_; }
    Breath* breath() const { return breath_; }
    Target* target() const { return target_; }
    PracticeShotRules& rules() const { return *rules_; }
    // The arrow waiting for the next shot.
    ArrowCotrl* arrow() const { return arrow_.Get(); }
    // Every arrow made so far, the waiting one last.
    const std::vector<engine::Handle<ArrowCotrl>>& arrows() const { return arrows_; }

    // "Msg_Ready" seen so far, and the last "Msg_HitPos" point.
    int readyCount() const { return ready_count_; }
    const engine::Vector3& lastHitPos() const { return last_hit_pos_; }

    // The director's reaction to "Msg_Ready": camera and shooter reset, a fresh arrow, shooter ready.
    void NextArrow();

private:
    ArrowCotrl* MakeArrow();

    TestRangeOptions options_;
    engine::GameObject* root_ = nullptr;
    engine::Camera* camera_ = nullptr;
    FollowTarget* shot_camera_ = nullptr;
    SingleHeroContrl* shooter_ = nullptr;
    Breath* breath_ = nullptr;
    Target* target_ = nullptr;
    engine::Handle<engine::MonoBehaviour> director_;
    std::shared_ptr<PracticeShotRules> rules_;
    engine::Handle<ArrowCotrl> arrow_;
    std::vector<engine::Handle<ArrowCotrl>> arrows_;
    int ready_count_ = 0;
    engine::Vector3 last_hit_pos_;
};
