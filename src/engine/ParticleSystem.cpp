/*
 * Steps the active systems once per frame and drives each through its playing, emitting and paused
 * flags. Constructors and destructors keep a shared registry, and the first construction hooks the
 * per-frame walk into the engine. The public controls fan out over the list built by Systems and
 * change each system on its own. Simulate first settles a pending automatic start, then ages the
 * old particles, then emits new ones, and drops the playing flag once emission has ended and no
 * particle is left.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

std::vector<ParticleSystem*>& Registry() {
    static auto* list = new std::vector<ParticleSystem*>();  // never destroyed, see Animator.cpp
    return *list;
}

void UpdateParticles() {
    // Handles are gathered first, so the stepping loop does not walk the registry itself, which
    // constructors and destructors change, and each pointer is looked up again just before its
    // step.
    std::vector<Handle<ParticleSystem>> live;
    for (auto* p : Registry()) live.emplace_back(p);
    for (auto& h : live) {
        ParticleSystem* p = h.Get();
        if (!p || !p->isActiveAndEnabled()) continue;
        float dt = p->main().useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        Engine::Guard("ParticleSystem", [&] { p->Simulate(dt); });
    }
}

void EnsureParticleSystem() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    detail::EnsureTweenSystem();
    Engine::AddSystem(SystemPhase::Tween, UpdateParticles);
}

}  // namespace

ParticleSystem::ParticleSystem() {
    EnsureParticleSystem();
    Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() {
    std::erase(Registry(), this);
}

void ParticleSystem::OnEnable() {
    auto_play_pending_ = true;
}

void ParticleSystem::OnDisable() {
    auto_play_pending_ = false;
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    paused_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) const {
    if (!withChildren || !gameObject()) return {const_cast<ParticleSystem*>(this)};
    auto all = GetComponentsInChildren<ParticleSystem>();
    if (std::find(all.begin(), all.end(), this) == all.end())
        all.insert(all.begin(), const_cast<ParticleSystem*>(this));
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* p : Systems(withChildren)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (auto* p : Systems(withChildren)) p->StopSelf(stopBehavior);
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* p : Systems(withChildren)) {
        p->auto_play_pending_ = false;
        if (p->playing_) p->paused_ = true;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* p : Systems(withChildren)) {
        p->particles_.clear();
        if (!p->emitting_) p->playing_ = false;
    }
}

void ParticleSystem::PlaySelf() {
    auto_play_pending_ = false;
    // On a paused system this only lifts the pause: the clock, the emission fraction and the
    // emitting flag stay as they were.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0;
    emit_accumulator_ = 0.0;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    auto_play_pending_ = false;
    emitting_ = false;
    time_ = 0.0;
    emit_accumulator_ = 0.0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // After StopEmitting, live particles keep playing_ set until Simulate has aged the last one
    // away. With none left the stop is complete at once.
    if (particles_.empty()) {
        playing_ = false;
        paused_ = false;
    }
}

void ParticleSystem::Spawn(int count) {
    // Particles over the cap are dropped, not postponed: with 995 alive and a maximum of 1000, a
    // request for 8 adds 5. The lower bound of 0 covers a cap set below the current count.
    int room = std::max(0, main_.maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) particles_.push_back(main_.startLifetime);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Spawn(count);
    // A burst on a stopped system plays without emitting, so Simulate ages these particles and
    // then lets the system stop.
    if (!playing_ && !particles_.empty()) {
        playing_ = true;
        emitting_ = false;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (auto* p : Systems(withChildren))
        if (p->isEmitting() || !p->particles_.empty()) return true;
    return false;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (auto_play_pending_) {
        auto_play_pending_ = false;
        if (main_.playOnAwake && !playing_) PlaySelf();
    }
    if (!playing_ || paused_) return;
    double dt = std::max(0.0f, deltaTime) * static_cast<double>(main_.simulationSpeed);
    // Ageing comes before spawning, so particles added in this step keep their full lifetime.
    for (double& life : particles_) life -= dt;
    std::erase_if(particles_, [](double life) { return life <= 1e-6; });
    if (emitting_) {
        double start = time_;
        double emitTime = dt;
        time_ += dt;
        double duration = std::max(0.0f, main_.duration);
        // The last step of a one-shot system emits only for the time left. With duration 5, clock
        // 4.9 and dt 0.2, emitTime is 0.1, which at rate 10 gives one particle.
        if (!main_.loop && time_ + 1e-6 >= duration) {
            emitTime = std::max(0.0, duration - start);
            emitting_ = false;
            time_ = duration;
        } else if (main_.loop && duration > 0.0 && time_ >= duration) {
            time_ = std::fmod(time_, duration);
        }
        if (emission_.enabled && emission_.rateOverTime > 0.0f) {
            emit_accumulator_ += emission_.rateOverTime * emitTime;
            auto n = static_cast<int>(std::floor(emit_accumulator_ + 1e-6));
            // The fraction carries over to the next step. The tolerance above can round up past
            // the true sum, hence the clamp at 0.
            emit_accumulator_ = std::max(0.0, emit_accumulator_ - n);
            Spawn(n);
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
