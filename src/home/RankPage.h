#pragma once
// The ladder tab of the Rank page: the division badge and name, the bonus of every division, this week's
// group (RankLevelPage), the locked view while the ladder is locked and the rules view.
//
// Enabling the tab shows the loading mark; this week's ladder answer stored less than 30 s ago is shown
// from the cache (also just after the ladder unlocked), else "Msg_RequestRankInfo" is sent (only when
// logged in) and "Msg_RequestRankInfoComplete" (a boxed bool) answers.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/RankRecords.h"
#include "shell/Subscriptions.h"

class RankLevelPage;

class RankPage : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::CanvasGroup* canvas = nullptr;
    engine::Image* rankLevelIcon = nullptr;
    engine::Text* rankLevelName = nullptr;
    std::vector<engine::Text*> buffs;
    engine::GameObject* waiting = nullptr;
    RankLevelPage* rankPage = nullptr;
    engine::GameObject* rulePage = nullptr;
    engine::GameObject* iconObj = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::GameObject* resetTimeObj = nullptr;
    std::shared_ptr<RankLevelData> rankData;
    bool started = false;
    bool isDetroy = false;

    void RequestRank();
    void OnGetRankInfo(bool ok);
    void Init();
    void ShowCurWeek();
    void ShowRulePage();
    bool OnBack();

    // Shows the badge of division `level` with only its own decoration ("ladder_4" .. "ladder_6").
    static void ShowBadge(engine::Image* icon, int level);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowLocked();
    void SetShown(engine::GameObject* go, bool on);
};
