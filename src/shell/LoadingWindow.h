#pragma once
// Covers a change of mode: stays at least minLoadingTime (scaled seconds) after it has fully entered and
// until "Msg_SingleGameLoadOver"; sends "Msg_LoadingUIDidEnter" when fully shown and
// "Msg_LoadingUIExitOver" when fully gone. Destroyed when it closes.
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class LoadingWindow : public BaseWindow {
public:
    engine::Text* loadingTxt = nullptr;

    float minLoadingTime = 3.0f;

    float Counter() const { return counter; }
    bool LoadOver() const { return loadOver; }
    bool TimeEnough() const { return timeEnough; }

    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnDidEnter() override;
    void OnResume() override;
    void OnExit() override;
    void OnDidExit() override;

private:
    void OnLoadOver(const MsgData& data);

    float counter = 0.0f;
    bool startCount = false;
    bool loadOver = false;
    bool timeEnough = false;
};
