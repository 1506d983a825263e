#pragma once
// The top bar beside Home and the level map (window Top = 71, the first window of the fixed layer): the
// avatar (the chosen head in its frame, the career card), the coin and cash balances that lead to their shop sections, and the settings.
// It covers the top ProjectConst::LobbyBarHeight of the screen; the windows under it keep their buttons
// below that. The balances are rolling counters (CoinUpdater, CashUpdater): "Msg_CoinUpdate" and
// "Msg_CashUpdate" show a change at once or hold it for the coin flight, which rolls it in.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class LobbyWindow : public BaseWindow {
public:
    // False while a wheel spins: the avatar and balance buttons do nothing.
    static inline bool canTouch = true;

    engine::Button* headBtn = nullptr;
    engine::Image* addCoin = nullptr;
    engine::Image* addCash = nullptr;
    engine::Text* coinTxt = nullptr;
    engine::Text* cashTxt = nullptr;
    int tryTime = 0;

    // The career record, then the player's own profile.
    void OnClickHead();
    void OnClickCoinShop();
    void OnClickCashShop();
    void OnClickSetting();
    // Whether the bar takes input (boxed bool).
    void Enable(bool on);
    // Shows the rating prompt.
    void RateusWindow();
    void OnClickFB();

protected:
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;

private:
    // The avatar and balances are refused while a wheel spins, and offer the login while logged out.
    bool MayTouch() const;

    WaitingHold waiting_;
};
