#pragma once
// The equipment skinner of the third-person archer figure: before its first frame it hangs the bow effect
// (bows above 121), merges the equipped bow's skinned meshes into the figure's skinned renderer with white
// materials, and mounts an equipped arrow on every bone "L1".
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"

class CombineHero : public engine::MonoBehaviour {
public:
    bool EquipArrow = true;
    std::string arrowParentName = "L1";
    bool combined = false;
    engine::Transform* myTransform = nullptr;
    // The last arrow mounted.
    engine::GameObject* arrow = nullptr;
    // Where a bow effect hangs; set on the template.
    engine::Transform* effRoot = nullptr;

    // The equipped bow's id, set by the mode before the figure's first frame.
    int BowId() const { return bowId_; }
    void SetBowId(int id) { bowId_ = id; }
    bool Combined() const { return combined; }
    void SetCombined(bool on) { combined = on; }

    void Start() override;

private:
    int bowId_ = 0;
};
