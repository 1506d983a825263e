#pragma once
// The super wheel (window SuperWheel = 68): the paid twin of the normal wheel, one spin for the record's
// super_cost in cash, with larger prizes (3000 to 10000 coins, 50 to 1000 cash, an arrow, a bow and a sight
// of the player's own) and a discount badge while the record says so. Short of cash the player is told so
// (GotoCashShop) or, when the login chose direct jumps, taken to the shop's cash section. After the prize's
// pop-up the record is refreshed ("spin"). A refused spin answer takes no cash and offers "Continue".
//
// The price and the prize the spin will pay are saved together when the answer comes, and the prize with
// the owed record cleared when the wheel stops: a run that ends during the spin pays the owed prize at the
// next Home entry of the same player, so the price is never taken for nothing.
#include "engine/GameObject.h"
#include "home/LuckyWheelBase.h"

class LuckyWheelSuperWindow : public LuckyWheelBase {
public:
    engine::GameObject* offObj = nullptr;
    engine::Text* off = nullptr;
    engine::Text* price = nullptr;

    const std::vector<RewardData>& Sectors() const override;
    const std::vector<RewardData>& Showcase() const override;

    void Init();
    void OnClickSpin();
    void OnGetVertificationCode();
    void OnGetSpinResult();
    void OnGetSpinInfo();
    void OnClickCancel();
    void OnClickNormal();
    void OnClickClose();

    // Takes `cost` cash and records `prize` as owed to the current player, in one commit.
    static void TakeSpin(int cost, const RewardData& prize);
    // Pays the prize a taken spin still owes the current player and clears the record, in one commit;
    // the prize paid, or an empty one when nothing was owed.
    static RewardData PayOwedSpin();
    static constexpr const char* kOwedKey = "SuperWheelOwed";

protected:
    const RewardData* PrizeTable() const override;
    UIWindowName Other() const override { return UIWindowName::LuckyWheel; }
    const char* Background() const override { return "superwheel"; }
    void Grant() override;
    void OnRewardAnimOver(const MsgData&) override;

    void OnEnter() override;
};
