#pragma once
// The seven-day reward's gate: after each claim the next one waits 6 hours ("NEXT_DAILY_REWARD_TIME"), on
// the wall clock, also while the game is closed. One instance lives on an object that survives scene
// loads; the seven-day panel makes it when there is none.
#include "engine/Handle.h"
#include "rewards/RewardTimer.h"

class DailyRewardController : public RewardTimer {
public:
    static constexpr const char* kKey = "NEXT_DAILY_REWARD_TIME";

    const char* Key() const override { return kKey; }

    static DailyRewardController* Instance() { return instance_.Get(); }
    static DailyRewardController* Ensure();

    void Awake() override;

private:
    static inline engine::Handle<DailyRewardController> instance_;
};
