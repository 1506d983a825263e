#pragma once
// The row lists of one board page: this week's (RankWeekPage on `week`, `gold`, `current_rank`) and last
// week's (RankLastWeekPage on `last_week`, `last_gold`, `last_rank`), each with the player's own line.
//
// Rows are built over frames: a frame pause after each row whose index is a multiple of 4. A list with
// more rows than the new board redraws and trims its rows in the same frame instead of building anew.
// Once given a board the list redraws every time it is enabled.
#include <array>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/RankRecords.h"

class RankNationalPage;

class RankBoardList : public engine::MonoBehaviour {
public:
    RankNationalPage* parentPage = nullptr;
    engine::RectTransform* root = nullptr;
    engine::Text* myRank = nullptr;
    engine::Text* myWinCoin = nullptr;
    engine::Text* myName = nullptr;
    // Places 1, 2, 3 and all later places.
    std::array<std::shared_ptr<engine::GameObjectTemplate>, 4> templates;
    bool dirty = false;
    bool started = false;
    std::shared_ptr<RankData> rankData;

    void Init();
    engine::Routine CreateCells();
    // Stores a different board and marks the list for a redraw when it is next enabled.
    void SetDirty(std::shared_ptr<RankData> board);
    // The rows under the content, in order.
    const std::vector<engine::GameObject*>& Rows() const { return rows_; }

    void OnEnable() override;
    void LateUpdate() override;

protected:
    virtual const std::vector<RankCellData>& RowsOf(const RankData& d) const = 0;
    virtual int GoldOf(const RankData& d) const = 0;
    virtual const std::string& PlaceOf(const RankData& d) const = 0;
    void Redraw();

    std::vector<engine::GameObject*> rows_;
};

class RankWeekPage : public RankBoardList {
public:
    void OnClickRule();
    void OnClickLast();

    void Start() override;
    void OnDisable() override;

protected:
    const std::vector<RankCellData>& RowsOf(const RankData& d) const override { return d.week; }
    int GoldOf(const RankData& d) const override { return d.gold; }
    const std::string& PlaceOf(const RankData& d) const override { return d.current_rank; }
};

class RankLastWeekPage : public RankBoardList {
public:
    void OnClickBack();

    void Start() override;

protected:
    const std::vector<RankCellData>& RowsOf(const RankData& d) const override { return d.last_week; }
    int GoldOf(const RankData& d) const override { return d.last_gold; }
    const std::string& PlaceOf(const RankData& d) const override { return d.last_rank; }
};
