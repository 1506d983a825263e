#pragma once
// One balloon of the balloon game, worth 1 (blue), 2 (yellow) or 3 (red) points. Launched (Begin) it bobs
// up and down over h units at its own speed; an arrow's path that crosses it (HitBy, the arrow's swept test)
// bursts it once: the points are added, "Msg_ShowScoreAnim" (int points) and "Msg_QiqiuDie" are sent, the
// burst shows for a second and the balloon goes back to its pool. Unuse parks it at once without a burst.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

class QiqiuPool;

class Qiqiu : public engine::MonoBehaviour {
public:
    // The hit radius around the balloon's centre.
    static constexpr float kRadius = 0.45f;

    bool die = true;
    int score = 1;
    float sign = 1.0f;
    QiqiuPool* pool = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::Color mRed{0.9f, 0.15f, 0.15f};
    engine::Color mYellow{1.0f, 0.85f, 0.1f};
    engine::Color mBlue{0.2f, 0.45f, 0.95f};
    engine::GameObject* renderObj = nullptr;
    engine::GameObject* effObj = nullptr;
    bool started = false;
    float speed = 0.0f;
    float h = 0.0f;
    float s = 0.0f;

    void Begin();
    void SetScore(int value);
    // The segment from `from` to `to` passes within the radius of a live balloon: it bursts.
    bool HitBy(const engine::Vector3& from, const engine::Vector3& to);
    void Die();
    void Unuse();
    void DelayGc();

    void Start() override;
    void Update() override;
};
