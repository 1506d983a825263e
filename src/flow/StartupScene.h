#pragma once
// The game's one scene, as the game makes it. The start-up object "Startup" is the scene root: it carries
// the start-up component `starter` (which boots the process-wide services, shows the first window and then
// controls the login state), the local notifications and the preference defaults of older keys. Beside it
// stand the background data agent "BackgroundDownload" and the advertising wrapper "AdsManager" with its
// video-reward handler, so rewarded videos pay and the two-button tip's right button shows an interstitial.
// Everything here lives for the whole run.
#include "engine/GameObject.h"

class StartupScene {
public:
    // Makes the scene in the current engine scene; returns the start-up object.
    static engine::GameObject* Build();
};
