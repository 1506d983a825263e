/*
 * Turns a rank board into a stack of rows and keeps it current. SetDirty stores a board, Start or
 * OnEnable begins CreateCells, and that coroutine either trims and refreshes the rows it has or
 * builds new ones over several frames. The two page classes supply the rows, gold and place
 * through virtual getters, so the drawing code is shared.
 */
#include "home/RankBoardList.h"

#include <algorithm>

#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "home/RankCell.h"
#include "home/RankNationalPage.h"
#include "home/RowStack.h"

void RankBoardList::Init() {
    if (myName) myName->SetText(UserData::GetInstance()->user_name);
}

void RankBoardList::SetDirty(std::shared_ptr<RankData> board) {
    // Compares pointers: a board changed in place counts as the same one and marks nothing.
    if (board == rankData) return;
    rankData = std::move(board);
    dirty = true;
}

void RankBoardList::Redraw() {
    Init();
    StartCoroutine(CreateCells());
}

void RankBoardList::OnEnable() {
    // The first enable comes before Start, which does the first draw itself; the started check
    // prevents drawing twice.
    if (started && dirty) Redraw();
}

void RankBoardList::LateUpdate() {
    RowStack::Cull(root, rows_);
}

engine::Routine RankBoardList::CreateCells() {
    if (!rankData) co_return;
    // This copy keeps the board and `list` alive across the frame pauses, even if SetDirty
    // replaces rankData meanwhile.
    const std::shared_ptr<RankData> board = rankData;
    if (myWinCoin)
        myWinCoin->SetText(engine::LocalizationManager::GetTranslation("WIN") + " " + std::to_string(GoldOf(*board)));
    if (myRank) myRank->SetText(PlaceOf(*board));
    const std::vector<RankCellData>& list = RowsOf(*board);
    const int n = static_cast<int>(list.size());
    // The rows hold their records through the board, which keeps it alive while any row shows it.
    auto record = [&board, &list](int i) {
        // Constness is cast away because RankCell writes to its record, for instance when it turns
        // country TW into TPE.
        return std::shared_ptr<RankCellData>(board, const_cast<RankCellData*>(&list[static_cast<size_t>(i)]));
    };
    if (n < static_cast<int>(rows_.size())) {
        // Runs backwards so that erasing a row does not shift the indexes still to be visited.
        for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
            if (i >= n) {
                engine::Object::Destroy(rows_[static_cast<size_t>(i)]);
                rows_.erase(rows_.begin() + i);
            } else if (auto* cell = rows_[static_cast<size_t>(i)]->GetComponent<RankCell>()) {
                cell->Refresh(record(i));
            }
        }
        float y = 0.0f;
        for (engine::GameObject* row : rows_) y += static_cast<engine::RectTransform*>(row->transform())->sizeDelta().y;
        RowStack::Size(root, y);
        co_return;
    }
    for (engine::GameObject* row : rows_) engine::Object::Destroy(row);
    rows_.clear();
    float y = 0.0f;
    for (int i = 0; i < n; ++i) {
        const auto& tpl = templates[static_cast<size_t>(std::min(i, 3))];
        engine::GameObject* row = tpl ? engine::Instantiate(*tpl, root, false) : nullptr;
        if (!row) continue;
        row->SetName("row" + std::to_string(i + 1));
        auto* rect = dynamic_cast<engine::RectTransform*>(row->transform());
        // Every place after the third shares the last template's height: size the list once for all.
        if (i == 0 && rect) RowStack::Size(root, rect->sizeDelta().y * static_cast<float>(n));
        RowStack::Append(rect, y);
        if (auto* cell = row->GetComponent<RankCell>()) cell->SetData(record(i));
        row->SetActive(true);
        rows_.push_back(row);
        if (i % 4 == 0) co_await engine::NextFrame();
    }
    // Replaces the early estimate with the height of the rows really stacked; an empty board ends
    // at 0.
    RowStack::Size(root, y);
}

void RankWeekPage::Start() {
    Init();
    StartCoroutine(CreateCells());
    started = true;
}

void RankWeekPage::OnDisable() {
    // Stops a build in progress, which would otherwise go on adding rows to a hidden page.
    StopAllCoroutines();
}

void RankWeekPage::OnClickRule() {
    if (parentPage) parentPage->ShowRulePage();
}

void RankWeekPage::OnClickLast() {
    if (parentPage) parentPage->ShowLastWeek();
}

void RankLastWeekPage::Start() {
    started = true;
    // Hidden before its first frame (the week list shows first): it draws when it shows.
    if (dirty && gameObject()->activeInHierarchy()) Redraw();
}

void RankLastWeekPage::OnClickBack() {
    if (parentPage) parentPage->ShowCurWeek();
}
