#pragma once
// The gift-code window (CDKey = 8, opened by the settings' gift-code button on the TOLVA channel). The
// typed code goes to the platform (UseCDKey); "Msg_CDKeyResult" answers "false" for a refused code, any
// other text for an accepted one, which is then claimed from the server: a verification code, then
// "tolva/cdk/reward". The rewards of an accepted answer are granted at once and listed in the reward-list
// pop-up (GetReward = 26); the window stays open. A platform that does not answer within 15 s, and every
// failed request, ends in the Retry/Cancel tip; the Waiting window never stays without a limit.
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class CDKeyWindow : public BaseWindow {
public:
    static constexpr float kPlatformSeconds = 15.0f;
    static constexpr float kRequestWaitSeconds = 20.0f;

    engine::RectTransform* Bg = nullptr;
    engine::InputField* _inputField = nullptr;

    static void Open();

    void OnClickObtain();
    void OnClickClose();
    // The tips' retries: a fresh verification code, or the reward request with the code held.
    void GetVertificationCode();
    void GetCDKeyReward();

protected:
    void RegisterWindowEvent() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;
    void OnExit() override;

private:
    void OnCDKeyResult(std::string result);
    void OnGetVertificationCode(const NetResponse& response);
    void OnGetCDKeyReward(const NetResponse& response);
    void RetryTip(const std::string& text, void (CDKeyWindow::*retry)());

    WaitingHold hold_;
    bool awaitingPlatform_ = false;
};
