/*
 * Stops and restarts one particle system; without smoke both calls do nothing.
 */
#include "gameplay/BowEff122.h"

void BowEff122::FadeOutEff() {
    if (smoke) smoke->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
}

void BowEff122::ResumeEff() {
    if (smoke) smoke->Play();
}
