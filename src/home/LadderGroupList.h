#pragma once
// The row lists of a ladder group: this week's (RankLevelPage, on the ladder tab, with the player's own line
// and its bouncing arrows) and last week's (LadderLastPage, in the check-out window, built once). Between
// the rows sit the promotion marker (below the first `rise` rows) and the relegation marker (above the last
// `drop` rows) of the division's rule.
//
// Existing rows are redrawn in place; new rows are built over frames (a pause after each new row whose
// index is a multiple of 4).
#include <memory>
#include <optional>
#include <vector>

#include "data/LoginRecords.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/RankRecords.h"

class RankPage;

class LadderGroupList : public engine::MonoBehaviour {
public:
    engine::RectTransform* root = nullptr;
    std::shared_ptr<engine::GameObjectTemplate> cellTemplate;
    engine::GameObject* up = nullptr;
    engine::GameObject* down = nullptr;
    bool started = false;
    std::shared_ptr<RankLevelData> rankData;
    std::vector<engine::GameObject*> cells;

    engine::Routine CreateCells();
    void LateUpdate() override;

    // Where the markers go for a group of n rows under rule `rule` (none: no markers); the relegation
    // marker's position is 0 when it is hidden.
    struct Markers {
        bool upShown = false;
        int upAt = 0;
        bool downShown = false;
        int downAt = 0;
    };
    static Markers PlaceFor(int n, const std::optional<LadderRule>& rule);

protected:
    virtual std::optional<LadderRule> Rule() const = 0;
    // After the markers: the own line of this week's list.
    virtual void AfterMarkers(int /*n*/, const std::optional<LadderRule>& /*rule*/) {}
    void PlaceMarkers();
    void LayRows();
};

class RankLevelPage : public LadderGroupList {
public:
    RankPage* parentPage = nullptr;
    engine::Text* myRank = nullptr;
    engine::Text* myWinCoin = nullptr;
    engine::Text* myName = nullptr;
    engine::RectTransform* myRankUpArrow = nullptr;
    engine::RectTransform* myRankDownArrow = nullptr;
    engine::Color upColor{0.3f, 0.85f, 0.35f, 1};
    engine::Color downColor{0.95f, 0.3f, 0.25f, 1};
    engine::Color normalColor{1, 1, 1, 1};
    bool dirty = true;

    void Init();
    void SetDirty(std::shared_ptr<RankLevelData> data);
    bool IsDataNull() const { return rankData == nullptr; }
    void ArrowAnim();
    static void TransformRepeatMove(engine::RectTransform* rect, float distance, float time);
    void OnClickRule();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    std::optional<LadderRule> Rule() const override;
    void AfterMarkers(int n, const std::optional<LadderRule>& rule) override;
};

class LadderLastPage : public LadderGroupList {
public:
    void Init();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    std::optional<LadderRule> Rule() const override;

private:
    void Build();
    bool built_ = false;
};

// Entry `rank_current` - 1 of the group, or null when the place is outside the rows.
const RankCellData* OwnLadderRow(const RankLevelData& data);
