#pragma once
// The top bar beside Home and the level map (window Top = 71, on the fix layer): the player's balances
// and the rating control.
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class LobbyWindow : public BaseWindow {
public:
    // False while a wheel spins: the bar's buttons do nothing.
    static inline bool canTouch = true;

    engine::Text* coinTxt = nullptr;
    engine::Text* cashTxt = nullptr;

    // Shows the rating prompt.
    void RateusWindow();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;

private:
    void ShowBalances(const MsgData& data = MsgData());
};
