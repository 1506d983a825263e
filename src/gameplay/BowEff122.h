#pragma once
// The smoke of bow category 122: no new puffs while drawing, playing again at idle.
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "gameplay/ModelEffBase.h"

class BowEff122 : public engine::MonoBehaviour, public ModelEffBase {
public:
    engine::ParticleSystem* smoke = nullptr;

    // Puffs already out finish; child systems are left alone.
    void FadeOutEff() override;
    void ResumeEff() override;
};
