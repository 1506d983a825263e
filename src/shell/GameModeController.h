#pragma once
// The common frame of a play mode's scene controller: it loads its assets once the Loading window is fully
// shown ("Msg_LoadingUIDidEnter", or at once when Loading is already up), reports "Msg_SingleGameLoadOver",
// begins play when Loading has gone ("Msg_LoadingUIExitOver"), and on its close message removes its
// listeners and destroys its scene object.
#include <string>

#include "engine/Component.h"
#include "shell/Subscriptions.h"

class GameModeController : public engine::MonoBehaviour, public Subscriptions {
public:
    // "CLOSE_SINGLE" or "CLOSE_ONEVSONE".
    virtual const char* CloseMessage() const = 0;

    bool Loaded() const { return loaded; }
    bool Playing() const { return playing; }

    void Awake() override;
    void Start() override;

protected:
    // The mode's own loading; the default has nothing to load.
    virtual void LoadAssets() {}
    virtual void BeginPlay() {}

    void OnLoadingDidEnter(const MsgData& data);
    void OnLoadingExitOver(const MsgData& data);
    void OnClose(const MsgData& data);

    bool loaded = false;
    bool playing = false;

private:
    void Load();
};

// Stands in for a campaign mode whose controller is not built yet ("prefab/gamelogic/guideGame" and
// "prefab/gamelogic/SingleGame" answer with it until their own templates are registered).
class CampaignModeStandIn : public GameModeController {
public:
    const char* CloseMessage() const override;

protected:
    void BeginPlay() override;
};
