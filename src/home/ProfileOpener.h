#pragma once
// How a rank row opens a player's profile (window Profile = 50): the profile window registers `Open`
// from its own .cpp and takes what the row passes; until one does, the window is shown by id alone.
#include <memory>

#include "engine/Hook.h"
#include "home/RankRecords.h"

struct ProfileRequest {
    bool IsSelf = true;
    bool ShowChallenge = false;
    std::shared_ptr<CareerData> CData;    // another player's career (null for the own profile)
    std::shared_ptr<RankCellData> RData;  // the row the profile was opened from
};

class ProfileOpener {
public:
    static inline engine::Hook<void(const ProfileRequest& request)> Open;
    static void Show(const ProfileRequest& request);
};
