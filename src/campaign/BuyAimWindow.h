#pragma once
// The aim item for 200 cash (window BuyAim = 7), opened from the campaign HUD: once bought, the next arrow
// of the level goes to the target's centre and scores an X. The purchase is confirmed by the resource
// answer "boolarrow". The item stays armed until an arrow uses it, retries included.
#include <string>

#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class BuyAimWindow : public BaseWindow {
public:
    static constexpr int kPrice = 200;

    engine::RectTransform* Bg = nullptr;

    void OnClickCancel();
    void OnClickContinue();
    // The purchase answer; `response` is unused (the resource answer stands in for the server).
    void OnGetRes(const std::string& response);

protected:
    engine::Routine EnterAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void CloseSelf();

    WaitingHold waiting_;
};
