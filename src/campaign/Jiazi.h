#pragma once
// The shelf of the gift level: up to nine gift boxes put on the nine slots in a random order at the
// level's target distance, and the burst effect shown where an arrow hits a box ("Msg_ShowBoxEff" on the
// queued message centre, boxed world point) for 0.8 s of real time.
#include <optional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "shell/Subscriptions.h"

class Jiazi : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kEffectSeconds = 0.8f;

    std::vector<engine::Vector3> pos;
    std::vector<engine::Transform*> boxs;
    engine::Transform* boxeff = nullptr;
    engine::ParticleSystem* emit = nullptr;

    Jiazi();

    void Awake() override;
    void Start() override;

    void OnShowBox(std::optional<engine::Vector3> point);
    engine::Routine DelayHideEff();

    // An in-place shuffle (Fisher-Yates from the back) with a generator of its own.
    template <class T>
    static void Reshuffle(std::vector<T>& list) {
        engine::SystemRandom random;
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            const int last = n - 1 - i;
            const int j = random.Next(0, last + 1);
            std::swap(list[j], list[last]);
        }
    }
};
