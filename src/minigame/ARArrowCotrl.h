#pragma once
// A pooled arrow of the balloon game. Ready puts it below the pool; "Msg_HitPos" (the point ahead of the
// sight) gives the one ready arrow its start at the hand's arrow and its direction, "Msg_Shoot" sends it:
// it flies straight at 20 units a second, spinning, bursts every balloon its path crosses (a swept test
// from the last frame's position, so a fast arrow cannot pass between two frames), and after 50 units it
// goes back to its pool.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "shell/Subscriptions.h"

class ArrowPool;
class Breath;

class ARArrowCotrl : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kRange = 50.0f;

    float speed = 20.0f;
    bool die = true;
    engine::Vector3 originPos;
    engine::Vector3 dir{0, 0, 1};
    bool shoot = false;
    engine::GameObject* eff = nullptr;
    engine::Vector3 temp;
    float s = 0.0f;
    ArrowPool* pool = nullptr;
    Breath* HandBreath = nullptr;

    void Ready();
    void Die();

    void Awake() override;
    void Update() override;

private:
    void GetHitPos(const engine::Vector3& point);
    void Shoot(const MsgData&);
};
