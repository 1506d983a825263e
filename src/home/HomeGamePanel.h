#pragma once
// The home screen's game page (what other subsystems use of it so far).

class HomeGamePanel {
public:
    // Set from the login answer's social reward: the panel shows the reward when it next starts and gives
    // back the cash the login took off for the display through UserData::ReturnSocialReward.
    static inline bool showAward = false;
};
