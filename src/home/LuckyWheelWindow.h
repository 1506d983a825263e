#pragma once
// The normal lucky wheel (window LuckyWheel = 43): one free spin every six hours (DailySpinController), then
// spins paid by a rewarded video after the record's cool-down, and the hand-over to the super wheel when
// neither can follow a spin. Its prizes: 50, 200 and 100 cash, 500 to 5000 coins, and a bow (sector 2) and
// a sight (sector 5) of the player's own.
//
// The spin button spins while the record's cost is 0 (the free spin), and goes to the super wheel once a
// spin has used it (cost 100). After the prize's pop-up the record is refreshed ("superspin"); the button
// states then decide whether the player stays (a video spin can follow) or moves to the super wheel.
//
// Messages: in "Msg_VideoOver" (boxed bool: watched to the end, acted on only for "free_wheel_video") besides
// those of LuckyWheelBase.
#include "engine/GameObject.h"
#include "home/LuckyWheelBase.h"

class LuckyWheelWindow : public LuckyWheelBase {
public:
    static constexpr const char* kVideoPos = "free_wheel_video";

    engine::Button* btnVideo = nullptr;
    engine::Button* btnVideoUnable = nullptr;
    engine::GameObject* dailyTitle = nullptr;
    engine::GameObject* videoTitle = nullptr;
    engine::Text* videoTime = nullptr;
    bool videoLight = false;
    bool videoing = false;
    bool justSpin = false;

    const std::vector<RewardData>& Sectors() const override;
    const std::vector<RewardData>& Showcase() const override;

    // The button states (see the header of DailySpinController's rules).
    void Init();
    void OnClickSpin();
    void OnClickSpin_Video() { OnClickSpin(); }
    void OnGetVertificationCode();
    void OnGetSpinResult();
    void OnGetSpinInfo();
    void OnClickVideo();
    void OnVideoOver(bool watched);
    void OnClickVideoUnable();
    void OnClickClose();

protected:
    const RewardData* PrizeTable() const override;
    UIWindowName Other() const override { return UIWindowName::SuperWheel; }
    const char* Background() const override { return "wheel"; }
    void Grant() override;
    void OnRewardAnimOver(const MsgData&) override;

    void Update() override;
    void RegisterWindowEvent() override;
    void OnDidEnter() override;

private:
    void HandOver();
    void Countdown();
};
