/*
 * Steps particle systems through fixed 0.1 second frames and checks when they emit, play and end.
 * Make builds each system on its own object with awake play off, so a test starts it by calling
 * Play, which also starts child systems unless passed false. Emitting and playing are separate
 * states: a system that no longer emits still plays until its last particle dies.
 */
#include <gtest/gtest.h>

#include "engine/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    static ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
        // At 20 particles a second, a 0.1 second frame adds 2, and each lives for 1 second.
        auto* p = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        p->main().playOnAwake = false;
        p->main().startLifetime = 1.0f;
        p->emission().rateOverTime = 20.0f;
        return p;
    }
};

TEST_F(ParticleSystemTest, StopEmittingKeepsPlayingUntilTheParticlesDie) {
    auto* p = Make("BowEff122");
    auto* child = Make("spark", p->transform());
    p->Play();
    EXPECT_TRUE(child->isPlaying());
    Frames(5, 0.1f);
    EXPECT_EQ(p->particleCount(), 10);
    p->Stop(false, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(child->isEmitting()) << "children excluded";
    Frames(5, 0.1f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->particleCount(), 0);
    // The total since Stop is now 1.1 seconds, longer than the lifetime of the youngest particle.
    Frames(6, 0.1f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceForTheWholeTree) {
    auto* p = Make("burst");
    auto* child = Make("smoke", p->transform());
    p->Play();
    Frames(3, 0.1f);
    p->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDuration) {
    auto* p = Make("once");
    p->main().loop = false;
    p->main().duration = 0.5f;
    p->Play(false);
    // Only 0.5 of the 0.6 seconds emits, giving 10 particles, not 12.
    Frames(6, 0.1f);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 10);
    Frames(10, 0.1f);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnTheFirstStep) {
    auto* autoPlay = GameObject::Create("auto")->AddComponent<ParticleSystem>();
    auto* manual = Make("manual");
    Frame(0.1f);
    EXPECT_TRUE(autoPlay->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    // Deactivating the object stops the system and clears its particles at once.
    autoPlay->gameObject()->SetActive(false);
    EXPECT_FALSE(autoPlay->isPlaying());
    EXPECT_EQ(autoPlay->particleCount(), 0);
}

}  // namespace
