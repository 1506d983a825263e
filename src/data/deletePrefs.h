#pragma once
// Developer tool: when created, deletes every preference and sets the coins to 5,000,000 (the counters
// follow at once). Does nothing unless developer tools are on (DeveloperTools.h).
#include <cstdint>

#include "engine/Component.h"

class deletePrefs : public engine::MonoBehaviour {
public:
    static constexpr int64_t kCoins = 5000000;

    void Awake() override;
};
