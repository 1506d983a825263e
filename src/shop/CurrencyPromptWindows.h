#pragma once
// The three prompts of a short balance, opened by id with nothing passed:
//   GotoCoinShopWindow (GotoCoinShop = 28)  Go leads to the shop's coin section;
//   GotoCashShopWindow (GotoCashShop = 27)  Go leads to the shop's cash section;
//   CashNotEnoughWindow (CashNotEnough = 9) the aim item's prompt, with the cash video.
// Go marks `gotoShop` and closes; once closed the prompt jumps (HomePage::GoToShop), so it is gone before
// Home switches pages. The mark is cleared at every showing, so a cached prompt closed later without Go
// stays where it is. Close and the back key (once entered) close without a jump.
//
// The video buttons take input only while a rewarded video is available and are hidden while ads are off.
// A video reward: the verification code (Waiting; a transport error asks Retry / Cancel), the video, then
// on "Msg_VideoOver" true for this prompt's own placement the reward request ("reward/freeCoin"; transport
// errors retried every 0.5 s up to kMaxRetries, then the Retry / Cancel question, so Waiting never stays
// up for good). An accepted answer stores the server's balance: the coin prompt shows the coins gained and
// sends "Msg_InitDot", staying open; the cash prompt closes and shows +2 cash.
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "net/NetResponse.h"
#include "shell/HomePageEnum.h"
#include "shell/WaitingWindow.h"

class CurrencyPromptWindow : public BaseWindow {
public:
    static constexpr int kMaxRetries = 5;
    static constexpr float kRetrySeconds = 0.5f;

    engine::RectTransform* Bg = nullptr;
    engine::Button* video = nullptr;
    bool gotoShop = false;

    void OnClickClose();
    void OnClickGoto();
    void OnClickVideo();

protected:
    // The video reward of this prompt: placement ("" none), the reward request's type, cash or coins.
    virtual const char* Placement() const { return ""; }
    virtual bool CashReward() const { return false; }
    void RegisterWindowEvent() override;
    // The shop section of Go; Normal: a prompt without Go.
    virtual ShopPageEnum Section() const { return ShopPageEnum::Normal; }
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void AskCode();
    void OnCode(const NetResponse& r);
    void OnVideoOver(bool finished);
    void AskReward();
    void OnReward(const NetResponse& r);
    void RetryQuestion(const std::string& error, bool reward);
    engine::Routine AskRewardLater();
    int retries_ = 0;
};

class GotoCoinShopWindow : public CurrencyPromptWindow {
protected:
    ShopPageEnum Section() const override { return ShopPageEnum::Coin; }
    const char* Placement() const override { return "coin_not_video"; }
};

class GotoCashShopWindow : public CurrencyPromptWindow {
protected:
    ShopPageEnum Section() const override { return ShopPageEnum::Cash; }
};

class CashNotEnoughWindow : public CurrencyPromptWindow {
protected:
    const char* Placement() const override { return "cash_not_video"; }
    bool CashReward() const override { return true; }
};
