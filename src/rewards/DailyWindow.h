#pragma once
// The seven-day reward panel, the second tab of the bonus window (a component on its daily panel): six day
// cells and the seventh day's large cell, the claim button governed by DailyRewardController (one claim,
// then 6 hours closed) and a video button. The prize of each day is fixed on the device (kPrizes); a claim
// is normal or, when the login allows doubling and a video is ready, offered through the claim prompt
// (DailyVideo = 16). The day count ("NewDailyRewardCurrentDay") and the gate advance only together with the
// grant, so a prompt closed without a choice or a video not watched loses nothing.
//
// Listens while it lives: "Msg_VideoOver" (acts only for "7day_double_video"), "Msg_VideoStateChange".
// Sends "Msg_InitDot" after a grant.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/RewardRecords.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class AllBonusWindow;
class DailyWindow;

// One day of the cycle: its prize and how it is marked (today, claimed, to come).
class DailyCell : public engine::MonoBehaviour {
public:
    engine::GameObject* current = nullptr;
    engine::Text* num = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* bgFrame = nullptr;
    engine::GameObject* rewardedDaysImg = nullptr;
    RewardData data;
    int CurrentDay = 0;

    void Init(const DailyData& daily);
    void EnableCurrent(bool on) {
        if (current) current->SetActive(on);
    }
};

class DailyWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    // The prizes by the number of days already claimed in the cycle.
    static const std::array<RewardData, 7> kPrizes;
    static constexpr float kRequestWaitSeconds = 20.0f;

    std::vector<DailyCell*> cells;  // the seven days, the last one large
    engine::Button* btnGet = nullptr;
    engine::Button* buttonVideo = nullptr;
    engine::GameObject* btnVideoObj = nullptr;
    engine::GameObject* videoEff = nullptr;
    engine::Text* OpenAfterText = nullptr;
    int claimType = 0;
    float count = 0.0f;

    static engine::GameObject* Build(engine::Transform* parent, AllBonusWindow* owner);
    // The prize of day index d (0..6); another d gives the resource answer's reward.
    static RewardData PrizeOf(int d, const RewardData& fallback);
    // The prize, the next counted day and the closed six-hour gate, saved as one grant.
    static void GrantDay(const RewardData& prize);

    void Init();
    void InitVideo(const MsgData& = {});
    void RefreshCells();
    void HideAllCurrent();
    void OnClickObtain();
    void NormalClaim(int day);
    void OnClickVideo(int day);
    void OnVideoSuccessOnClickVideo();
    void OnClickLogin();
    // The grant of day `day`: the prize, the day count and the 6-hour gate, all at once.
    void OnGetRewardSuccess(int day);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnVideoOver(bool completed);
    std::string lastTimer_;
    // The day a video claim is under way for.
    std::optional<int> videoDay_;
    WaitingHold hold_;
};
