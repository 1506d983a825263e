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
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"

class CurrencyPromptWindow : public BaseWindow {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Button* video = nullptr;
    bool gotoShop = false;

    void OnClickClose();
    void OnClickGoto();

protected:
    // The shop section of Go; Normal: a prompt without Go.
    virtual ShopPageEnum Section() const { return ShopPageEnum::Normal; }
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;
};

class GotoCoinShopWindow : public CurrencyPromptWindow {
protected:
    ShopPageEnum Section() const override { return ShopPageEnum::Coin; }
};

class GotoCashShopWindow : public CurrencyPromptWindow {
protected:
    ShopPageEnum Section() const override { return ShopPageEnum::Cash; }
};

class CashNotEnoughWindow : public CurrencyPromptWindow {};
