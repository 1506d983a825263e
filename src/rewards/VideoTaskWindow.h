#pragma once
// The daily video chest (VideoTask = 75): a chest earned by watching a number of adverts in one day. Shows
// what it holds (coins, cash, cards of one equipment category, the ladder bonus line), the day's progress
// against the target, and Open once the target is reached. Open asks "reward/videoBox/receive"; an accepted
// answer sets the cash to the answer's balance, adds the coins and cards, sends "Msg_VideoStateChange",
// closes this window and hands the content to the chest reveal (OpenBox = 48). A refused answer grants
// nothing and offers Retry. Reads the bonus record of RewardCache on every entry.
#include <array>
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "rewards/OpenBoxReward.h"
#include "rewards/RewardRecords.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class VideoTaskWindow : public BaseWindow {
public:
    static constexpr float kRequestWaitSeconds = 20.0f;

    int level = 1;
    engine::RectTransform* Bg = nullptr;
    std::array<engine::Text*, 3> coinNum{};
    std::array<engine::Text*, 3> cashNum{};
    engine::Text* ladder_rareNum = nullptr;
    engine::Text* ladder_epicNum = nullptr;
    engine::Text* ladder_onlyEpicNum = nullptr;
    engine::Text* ladder_totalNum = nullptr;
    engine::GameObject* OpenObj = nullptr;
    engine::GameObject* ProgressObj = nullptr;
    engine::GameObject* GotObj = nullptr;
    engine::Image* VideoBoxImg = nullptr;
    engine::Text* VideoBoxProgressTxt = nullptr;
    engine::Image* VideoBoxProgress = nullptr;
    engine::GameObject* greenObj = nullptr;
    engine::GameObject* blueObj = nullptr;
    engine::GameObject* yellowObj = nullptr;
    std::shared_ptr<BonusData> bonusData;

    // The chest kind of a chest quality (quality + 2 for 2..4, else Green).
    static BoxLevel GetLevelByQuality(int quality);
    // The ladder bonus on one chest: round(income_add x 0.01 + 0.001), halves to even; 0 without a rule.
    static int LadderBonus();
    int GetEquipQuality() const;

    void Init();
    void OnClickOpen();
    void OnRetryOpen() { OnClickOpen(); }
    void OnClickClose();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override;

private:
    void OnQuickOpenCard(const NetResponse& response);
    WaitingHold hold_;
};
