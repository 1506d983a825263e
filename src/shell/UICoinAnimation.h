#pragma once
// A burst of coin images flying from a spawn point to a counter along curved paths, shrinking on the way.
// The first arrival sends "Msg_FirstArrive" (payload: spawnDuration as a float), the end of the burst
// "Msg_AllArrive" (no payload) exactly once: also when the burst is cut short by hiding or destroying the
// component, and once when a component that never ran a burst is first disabled. A burst on an inactive
// object does nothing (show the component before calling Animate).
//
// The messages carry no sender, so every listener hears every burst. An owner that must follow only its own
// coins sets onFirstArrive and onAllArrive, which this component alone calls, right after each message.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class UICoinAnimation : public engine::MonoBehaviour {
public:
    float spawnDuration = 1.0f;
    // Distance range of each coin's detour point from the spawn point (UI units) and its direction range
    // in degrees about the screen normal.
    engine::Vector2 radiusRange{100.0f, 200.0f};
    engine::Vector2 angleRange{0.0f, 360.0f};
    float moveDuraiton = 1.0f;
    // The coins; their count is the number of coins.
    std::vector<engine::Image*> childImgs;

    // A flight of `coins` coin images of `coinSize` added under `at`, for the templates that fly coins.
    static UICoinAnimation* AddTo(engine::RectTransform* at, engine::Vector2 coinSize, int coins = 8);
    std::shared_ptr<engine::AudioClip> reachSound;
    engine::Ease easeType = engine::Ease::Linear;
    bool firstReach = false;
    bool sendAllArrived = false;
    // This component's own first landing (with spawnDuration) and end of burst.
    std::function<void(float spread)> onFirstArrive;
    std::function<void()> onAllArrive;

    // Positions are world positions; sizes are the coins' rect sizes.
    void Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& spawnPos,
                 const engine::Vector3& destination, const engine::Vector2& endSize);
    void Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& spawnPos,
                 const engine::Vector3& destination, const engine::Vector2& startSize,
                 const engine::Vector2& endSize);
    void Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite, const engine::Vector3& spawnPos,
                 const engine::Vector3& destination, const engine::Vector2& radius,
                 const engine::Vector2& startSize, const engine::Vector2& endSize);
    void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);

    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine Burst(bool destroyAfter, engine::Vector3 spawnPos, engine::Vector3 destination,
                          engine::Vector2 endSize);
    void CoinArrived(engine::Image* coin);
    void EndBurst();

    // The running bursts' timelines, stopped with the routine when the component is disabled.
    std::vector<std::shared_ptr<engine::Sequence>> sequences_;
};
