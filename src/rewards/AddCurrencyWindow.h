#pragma once
// The "+N" pop-up of coins or cash just gained (window AddCurrency = 3). It grants nothing: the caller has
// already stored the new balance (as a rule without the counter jumping at once) and sets AnimType and
// AddNum in the Show callback:
//
//   AddCurrencyWindow::Pop(CurrencyAnimType::Cash, n);
//
// Entering, it plays "wheel_get_normal" and slides its panel in; fully entered, it flies coins from the
// panel to the top bar's counter of that currency. At the first landing it starts the burst there and sends
// "Msg_CoinStartChange" or "Msg_CashStartChange" (the spread in seconds, so the counter rolls to the stored
// balance); when the last coin has landed it closes itself (kept in the cache) and, once closed, sends
// "Msg_RewardAnimOver", on which callers with several rewards show the next pop-up. It has no button and
// the back key does nothing.
//
// It follows only its own coins (other screens fly coins too), and a flight that never ends (its coins
// hidden, a burst that never starts) does not keep it up: it closes kFlightGrace real seconds after the
// flight should have ended.
#include <memory>

#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/UICoinAnimation.h"

enum class CurrencyAnimType { Coin = 0, Cash = 1 };

class AddCurrencyWindow : public BaseWindow {
public:
    static constexpr float kFlightGrace = 3.0f;

    CurrencyAnimType AnimType = CurrencyAnimType::Coin;
    int32_t AddNum = 0;

    // Template references.
    engine::Text* currency = nullptr;
    engine::Image* icon = nullptr;
    std::shared_ptr<engine::Sprite> coinBgSprite;
    std::shared_ptr<engine::Sprite> cashBgSprite;
    UICoinAnimation* anim = nullptr;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> cashSprite;
    engine::RectTransform* frame = nullptr;
    engine::Transform* SpawnPos = nullptr;
    engine::Transform* DstPosCoin = nullptr;
    engine::Transform* DstPosCash = nullptr;
    engine::ParticleSystem* coinPar = nullptr;
    engine::ParticleSystem* cashPar = nullptr;
    engine::AudioSource* source = nullptr;

    // Shows the pop-up of that currency and amount (the balance is stored already).
    static void Pop(CurrencyAnimType type, int32_t amount);

    void Set(CurrencyAnimType type, int32_t amount) {
        AnimType = type;
        AddNum = amount;
    }
    // A coin flight of this showing is under way.
    bool Flying() const { return flying_; }

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override {}

private:
    void StartAdd();
    void OnFirstArrive(float spread);
    void OnAllArrive();
    engine::Routine Watchdog(int showing);

    bool flying_ = false;
    // Counts the flights, so that the watchdog of an earlier showing of a cached window stays quiet.
    int showing_ = 0;
};
