#pragma once
// A list of rewards already granted (window GetReward = 26): coins, cash and equipment cards dealt into a
// grid one by one, 0.4 s apart, then OK. The caller sets `rewardList` in the Show callback; every showing
// deals only its own list (an empty list shows OK after one frame). OK, or the back key whenever the window
// takes input, closes it into the cache. Sends no message.
#include <vector>

#include "data/RewardData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "rewards/GetRewardCard.h"
#include "shell/BaseWindow.h"

class GetRewardWindow : public BaseWindow {
public:
    engine::RectTransform* cardRoot = nullptr;
    engine::GameObject* btnOk = nullptr;
    std::vector<GetRewardCard*> cards;
    std::vector<engine::GameObject*> poses;
    std::vector<RewardData> rewardList;

    void OnClickOK();

protected:
    void OnEnter() override;
    void OnBack() override;

private:
    engine::Routine Reveal();
};
