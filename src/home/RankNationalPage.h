#pragma once
// One board page of the Rank page (the national board on its panel, rankType 0; the global board on its
// own, rankType 1): loading, this week's list, last week's list and the rules view, with the prizes of
// places 1 to 7.
//
// Enabling the page shows the loading mark; a board of its kind stored less than 30 s ago is shown from
// the cache, else the page sends "Msg_RequestNationalInfo" or "Msg_RequestGlobalInfo" (only when logged in)
// and waits for the matching "...Complete" (a boxed bool). Answers that come while the page is disabled, or
// for the other kind, are dropped.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "home/RankRecords.h"
#include "shell/Subscriptions.h"

class RankWeekPage;
class RankLastWeekPage;

class RankNationalPage : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::CanvasGroup* canvas = nullptr;
    std::array<engine::Text*, 7> rewards{};  // reward1 .. reward7
    engine::GameObject* waiting = nullptr;
    RankWeekPage* rankPage = nullptr;
    RankLastWeekPage* lastPage = nullptr;
    engine::GameObject* rulePage = nullptr;
    engine::GameObject* resetTimeObj = nullptr;
    int rankType = 0;  // 0 national, 1 global
    std::shared_ptr<RankData> rankData;
    bool started = false;
    bool isDetroy = false;

    static constexpr float kReuseSeconds = 30.0f;

    void RequestRank();
    void Init();
    void ShowCurWeek();
    void ShowLastWeek();
    void ShowRulePage();
    bool OnBack();

    void OnGetNationalRankInfo(bool ok);
    void OnGetGlobalRankInfo(bool ok);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAnswer(bool ok);
    // The cached board of this page's kind, and when it was stored.
    std::shared_ptr<RankData> Cached() const;
    float StoredMoment() const;
    void ShowBoard(std::shared_ptr<RankData> board);
    void SetShown(engine::GameObject* go, bool on);
};
