#pragma once
// The practice range's shot rules (gameplay/TestRange.h), which also stand in before a mode has installed
// its own: the level's values are plain fields and every booked grade is kept in order, so tests and the
// driver's practice range can set and read them.
#include <vector>

#include "engine/Handle.h"
#include "gameplay/SoloShotRules.h"
#include "gameplay/Target.h"

class PracticeShotRules : public SoloShotRules {
public:
    float targetDistance = 10.0f;
    float wind = 0.0f;
    int windDir = 0;
    int colorTime = 1;
    int arrowsUsed = 0;
    int curBull = 0;
    bool haveAim = false;
    bool spLevel = false;
    engine::Handle<Target> target;
    std::vector<int> booked;

    float TargetDistance() override { return targetDistance; }
    float Wind() override { return wind; }
    int WindDir() override { return windDir; }
    int ColorTime() override { return colorTime; }
    void Shoot() override { ++arrowsUsed; }
    void OneShootResult(int grade) override {
        curBull = grade;
        booked.push_back(grade);
    }
    int CurBull() override { return curBull; }
    void SetCurBull(int grade) override { curBull = grade; }
    bool HaveAim() override { return haveAim; }
    void SetHaveAim(bool armed) override { haveAim = armed; }
    bool IsSpLevel() override { return spLevel; }
    Target* CurTarget() override { return target.Get(); }
};
