#pragma once
// A strip of toggles used as page dots: one on, the others off.
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Toggle.h"

class ShopToggleGroup : public engine::MonoBehaviour {
public:
    std::vector<engine::Toggle*> toggles;

    // The toggle at that position on, every other off (all off for a position outside the strip).
    void RefreshToggle(int index);
};
