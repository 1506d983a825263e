#pragma once
// Writes the default values of older preference keys when they are missing, and counts the preference
// "BONUS_TIME" down by one every second for as long as it lives (from 3600 when missing; no lower bound).
#include <string>

#include "engine/Component.h"

class NewPlayerPrefs : public engine::MonoBehaviour {
public:
    // A level-progress text unlocking all 240 levels (nothing reads it).
    std::string level_str;

    void Awake() override;
    void Start() override;
    void CounterTimer();
};
