#pragma once
// The free wheel spin's timer: 6 hours after each free spin the normal lucky wheel offers a free spin again
// ("NEXT_DAILY_SPIN_TIME"). One instance lives on an object that survives scene loads; the wheel and the
// Match page's wheel button make it when the lobby carries none.
#include "engine/Handle.h"
#include "rewards/RewardTimer.h"

class DailySpinController : public RewardTimer {
public:
    static constexpr const char* kKey = "NEXT_DAILY_SPIN_TIME";

    const char* Key() const override { return kKey; }

    // The live instance, or null.
    static DailySpinController* Instance() { return instance_.Get(); }
    // The live instance, made on an object of its own when there is none.
    static DailySpinController* Ensure();

    void Awake() override;

private:
    static inline engine::Handle<DailySpinController> instance_;
};
