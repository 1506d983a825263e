#pragma once
// The home screen's game page (the Match page): so far its campaign card, which opens the level map.
#include "engine/Component.h"

class HomeGamePanel : public engine::MonoBehaviour {
public:
    // Set from the login answer's social reward: the panel shows the reward when it next starts and gives
    // back the cash the login took off for the display through UserData::ReturnSocialReward.
    static inline bool showAward = false;
    // The pager page shown when the panel is enabled; 0 is the campaign card.
    static inline int lastIndex = 2;

    // The campaign card: the lobby top bar stays, Home closes and the level map opens.
    void OnClickSingle();

    // Counts a home page switch for the interstitial rules (0 level map, 1 LAN, 2 inbox, 3 equipment,
    // 4 rank) when the player is logged in.
    static void CountPageSwitch(int switchId);
};
