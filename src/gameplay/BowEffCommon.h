#pragma once
// A bow effect that plays through the draw unchanged.
#include "engine/Component.h"
#include "gameplay/ModelEffBase.h"

class BowEffCommon : public engine::MonoBehaviour, public ModelEffBase {
public:
    void FadeOutEff() override {}
    void ResumeEff() override {}
};
