#pragma once
// A bow effect that the hand rig fades while the bow is drawn and resumes at idle.
class ModelEffBase {
public:
    virtual ~ModelEffBase() = default;
    virtual void FadeOutEff() = 0;
    virtual void ResumeEff() = 0;
};
