#pragma once
// The particle system stand-in: emission and particle lifetimes are simulated as counts
// (no positions, no drawing), in the frame's Tween phase on scaled time. A system plays while
// it emits or while particles it emitted are alive. "Play on awake" starts it at its first
// simulation step after it becomes active, so settings made right after AddComponent count.
#include <vector>

#include "engine/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public MonoBehaviour {
public:
    using StopBehavior = ParticleSystemStopBehavior;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 5.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    // withChildren: also the particle systems of active descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds particles at once (they live startLifetime seconds).
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of `duration`.
    float time() const { return static_cast<float>(time_); }
    // Emitting or with live particles.
    bool IsAlive(bool withChildren = true) const;

    // One simulation step (the engine calls it every frame).
    void Simulate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<ParticleSystem*> Systems(bool withChildren) const;
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Spawn(int count);

    MainModule main_;
    EmissionModule emission_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool auto_play_pending_ = false;
    double time_ = 0.0;
    double emit_accumulator_ = 0.0;
    std::vector<double> particles_;  // remaining lifetimes
};

}  // namespace engine
