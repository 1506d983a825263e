#pragma once
// A reward that comes back a period after it was taken, timed on the wall clock and kept across runs in
// one text preference: the free chest of the chest panel ("NEXT_FREE_REWARD_TIME"), and the free wheel spin
// and the seven-day reward with keys of their own. One component per timer, on an object that survives
// scene loads; each kind keeps its one live instance (a second one destroys its own object).
//
// The preference holds the next reward moment as the decimal text of DateTime::ToBinary of a local time
// (the UTC ticks with the top bit set, so the text is negative); it is saved at once after each write. An
// empty or missing value, or one that is not a whole number (logged), means the reward is due now.
//
// A wall clock set back would otherwise hold the reward for the whole time it was moved back: a stored
// moment more than one period ahead of now is re-armed at now plus the period.
#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"

class RewardTimer : public engine::MonoBehaviour {
public:
    // The period.
    int HH = 6;
    int MM = 0;
    int SS = 0;
    // Bounds of GetRandomReward.
    int minRewardValue = 20;
    int maxRewardValue = 50;

    // The preference that keeps the next reward moment.
    virtual const char* Key() const = 0;

    engine::TimeSpan Period() const;
    // The stored moment (re-armed first when it lies more than a period ahead), or now.
    engine::DateTime GetNextRewardTime();
    engine::DateTime NextRewardTime() { return GetNextRewardTime(); }
    // The stored moment minus now; zero or negative once due.
    engine::TimeSpan TimeUntilReward();
    bool CanRewardNow();
    // Stores now plus the period.
    void ResetNextRewardTime();
    void StoreNextRewardTime(const engine::DateTime& moment);
    // A whole number from minRewardValue to maxRewardValue, both included.
    int GetRandomReward() const;

    void Update() override { CanRewardNow(); }

private:
    // The stored moment as last read (or that none is stored), and the preferences' version it was read at
    // (0: none).
    uint64_t keptVersion_ = 0;
    int64_t keptPacked_ = 0;
    bool keptEmpty_ = false;
};
