#pragma once
// The free chest's own timer: 6 hours after each opening the chest panel's free chest can be opened again
// ("NEXT_FREE_REWARD_TIME"). One instance lives on an object that survives scene loads; the panel makes it
// when the lobby carries none.
#include "engine/Handle.h"
#include "rewards/RewardTimer.h"

class FreeChestTimer : public RewardTimer {
public:
    static constexpr const char* kKey = "NEXT_FREE_REWARD_TIME";

    // Not used: the key is kKey.
    bool disable = false;

    const char* Key() const override { return kKey; }

    // The live instance, or null.
    static FreeChestTimer* Instance() { return instance_.Get(); }
    // The live instance, made on an object of its own when there is none.
    static FreeChestTimer* Ensure();

    void Awake() override;

private:
    static inline engine::Handle<FreeChestTimer> instance_;
};
