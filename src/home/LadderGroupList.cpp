/*
 * Fills a list with one row for each player of a ladder group and sets the promotion and
 * relegation markers between the rows. CreateCells reuses, removes or clones rows until they match
 * `rankData`; PlaceMarkers then puts the markers where Rule() says, runs AfterMarkers and lays the
 * rows out. RankLevelPage is handed its record through SetDirty and uses the current rule, while
 * LadderLastPage takes its record from RankCache and its rule from the table. Both hold back
 * building until Start has run and stop their coroutines when disabled.
 */
#include "home/LadderGroupList.h"

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "home/RankCache.h"
#include "home/RankCell.h"
#include "home/RankPage.h"
#include "home/RowStack.h"

// Places count from 1 and rows from 0, so place 1 is `rank[0]`; a place of 0 or past the end gives
// null. The pointer goes into `data.rank` and is good only while that vector is unchanged.
const RankCellData* OwnLadderRow(const RankLevelData& data) {
    const int p = data.ladder_info.rank_current;
    if (p < 1 || p > static_cast<int>(data.rank.size())) return nullptr;
    return &data.rank[static_cast<size_t>(p - 1)];
}

LadderGroupList::Markers LadderGroupList::PlaceFor(int n, const std::optional<LadderRule>& rule) {
    Markers m;
    const int rise = rule ? rule->rise : 0;
    const int drop = rule ? rule->drop : 0;
    if (rise != 0) {
        m.upShown = true;
        m.upAt = rise;
    }
    if (drop != 0 && drop < n) {
        m.downShown = true;
        // Positions are sibling indexes. With 30 rows, rise 5 and drop 5, the up marker takes
        // index 5 after five rows and the down marker 26, with the last five rows behind it. The
        // +1 counts the up marker, which stands before it even when hidden. A drop of `n` or more
        // shows no marker.
        m.downAt = n - drop + 1;
    }
    return m;
}

void LadderGroupList::LayRows() {
    RowStack::Lay(root, [this](engine::GameObject* go) { return (go == up || go == down) && !go->activeSelf(); });
}

void LadderGroupList::PlaceMarkers() {
    const int n = static_cast<int>(cells.size());
    const std::optional<LadderRule> rule = Rule();
    const Markers m = PlaceFor(n, rule);
    if (up) {
        // The up marker moves first, because `downAt` counts on it being in front already. When
        // hidden it goes to index 0 to keep that count right.
        up->transform()->SetSiblingIndex(m.upShown ? m.upAt : 0);
        if (!m.upShown) up->SetActive(false);
    }
    if (down) {
        if (m.downShown) {
            down->transform()->SetSiblingIndex(m.downAt);
            down->SetActive(true);
        } else {
            down->SetActive(false);
        }
    }
    AfterMarkers(n, rule);
    LayRows();
}

void LadderGroupList::LateUpdate() {
    RowStack::Cull(root, cells);
}

engine::Routine LadderGroupList::CreateCells() {
    if (!rankData) co_return;
    // The coroutine runs over several frames, and SetDirty may replace `rankData` in between. This
    // copy keeps the record it started with alive.
    const std::shared_ptr<RankLevelData> data = rankData;
    const int n = static_cast<int>(data->rank.size());
    // The pointer given to a row shares ownership of the whole record, so nothing is copied and
    // the row's data lives as long as the row holds it.
    auto record = [&data](int i) { return std::shared_ptr<RankCellData>(data, &data->rank[static_cast<size_t>(i)]); };
    const int c = static_cast<int>(cells.size());
    if (n < c) {
        // Runs from the back, so erasing does not shift rows still to be visited: with 10 rows and
        // 7 records, 9, 8 and 7 go and 6 to 0 are refreshed.
        for (int i = c - 1; i >= 0; --i) {
            if (i >= n) {
                engine::Object::Destroy(cells[static_cast<size_t>(i)]);
                // Leaving the parent at once takes the row out of the sibling order that
                // PlaceMarkers is about to use.
                cells[static_cast<size_t>(i)]->transform()->SetParent(nullptr, false);
                cells.erase(cells.begin() + i);
                continue;
            }
            if (auto* cell = cells[static_cast<size_t>(i)]->GetComponent<LadderCell>()) cell->Refresh(record(i));
            cells[static_cast<size_t>(i)]->transform()->SetSiblingIndex(i);
        }
        PlaceMarkers();
        co_return;
    }
    for (int i = 0; i < n; ++i) {
        if (i < static_cast<int>(cells.size())) {
            if (auto* cell = cells[static_cast<size_t>(i)]->GetComponent<LadderCell>()) cell->Refresh(record(i));
            cells[static_cast<size_t>(i)]->transform()->SetSiblingIndex(i);
            continue;
        }
        engine::GameObject* row = cellTemplate ? engine::Instantiate(*cellTemplate, root, false) : nullptr;
        if (!row) continue;
        // Named by place, so that a script can tap one row.
        row->SetName("row" + std::to_string(i + 1));
        row->transform()->SetSiblingIndex(i);
        if (auto* cell = row->GetComponent<LadderCell>()) cell->SetData(record(i));
        row->SetActive(true);
        cells.push_back(row);
        // Spreads the cloning over frames: a new list makes place 1 first, then 2 to 5, then 6 to
        // 9. The rows made so far are laid out before each pause, so they stand in order while the
        // rest is missing.
        if (i % 4 == 0) {
            LayRows();
            co_await engine::NextFrame();
        }
    }
    PlaceMarkers();
}

// This week's group.

std::optional<LadderRule> RankLevelPage::Rule() const {
    return DataCache::Instance()->currentRule;
}

void RankLevelPage::Start() {
    started = true;
    // An enabling before Start does nothing, as `started` is still false, so Start repeats it.
    OnEnable();
    ArrowAnim();
}

void RankLevelPage::OnEnable() {
    if (started && dirty) {
        Init();
        StartCoroutine(CreateCells());
    }
}

void RankLevelPage::OnDisable() {
    StopAllCoroutines();
}

void RankLevelPage::SetDirty(std::shared_ptr<RankLevelData> data) {
    // Compares the pointers, not the contents: a record changed in place does not count as new. A
    // new one is only noted here and is drawn by OnEnable.
    if (data == rankData) return;
    rankData = std::move(data);
    dirty = true;
}

void RankLevelPage::Init() {
    if (myName) myName->SetText(UserData::GetInstance()->user_name);
    if (!rankData) return;
    const RankCellData* own = OwnLadderRow(*rankData);
    if (myWinCoin)
        myWinCoin->SetText(engine::LocalizationManager::GetTranslation("WIN") + " " +
                           std::to_string(own ? own->gold : 0));
    if (myRank) myRank->SetText(std::to_string(rankData->ladder_info.rank_current));
}

void RankLevelPage::AfterMarkers(int n, const std::optional<LadderRule>& rule) {
    const int p = rankData ? rankData->ladder_info.rank_current : 0;
    // Uses the same calculation as the markers, so arrow and marker agree: with 30 rows, rise 5
    // and drop 5, places 1 to 5 get the up arrow and 26 to 30 the down arrow. The down colour wins
    // if both apply.
    const Markers m = PlaceFor(n, rule);
    const bool upArrow = m.upShown && p <= m.upAt;
    const bool downArrow = m.downShown && p >= m.downAt;
    if (myRankUpArrow) myRankUpArrow->gameObject()->SetActive(upArrow);
    if (myRankDownArrow) myRankDownArrow->gameObject()->SetActive(downArrow);
    if (myRank) myRank->SetColor(downArrow ? downColor : upArrow ? upColor : normalColor);
}

void RankLevelPage::TransformRepeatMove(engine::RectTransform* rect, float distance, float time) {
    if (!rect) return;
    // The present height becomes the middle of the movement, so a second call during a move would
    // shift it. Start makes the only calls.
    const float y = rect->anchoredPosition().y;
    auto seq = engine::DOTween::Sequence();
    seq->Append(engine::DOAnchorPosY(rect, y + distance, time)->SetEase(engine::Ease::Linear));
    seq->Append(engine::DOAnchorPosY(rect, y - distance, time * 2)->SetEase(engine::Ease::Linear));
    seq->Append(engine::DOAnchorPosY(rect, y, time)->SetEase(engine::Ease::Linear));
    seq->SetLoops(-1)->SetTarget(rect);
}

void RankLevelPage::ArrowAnim() {
    TransformRepeatMove(myRankUpArrow, 20, 0.3f);
    TransformRepeatMove(myRankDownArrow, 20, 0.3f);
}

void RankLevelPage::OnClickRule() {
    if (parentPage) parentPage->ShowRulePage();
}

// Last week's group.

std::optional<LadderRule> LadderLastPage::Rule() const {
    DataCache* cache = DataCache::Instance();
    int level = rankData ? rankData->ladder_info.ladder_level : -1;
    // Without a record, or with -1 in it, the player's cached level is used. A level outside the
    // table gives no rule, which PlaceFor turns into no markers.
    if (level == -1) level = cache->ladder_level;
    if (level < 0 || level >= static_cast<int>(cache->rules.size())) return std::nullopt;
    return cache->rules[static_cast<size_t>(level)];
}

void LadderLastPage::Init() {
    RankCache* cache = RankCache::Instance();
    rankData = cache->rankCheckOutData;
    if (rankData && rankData->rank.empty() && cache->rankLevelData) rankData->rank = cache->rankLevelData->rank;
}

void LadderLastPage::Start() {
    started = true;
    Build();
}

void LadderLastPage::OnEnable() {
    if (started) Build();
}

void LadderLastPage::Build() {
    // Once per life of the page; a page hidden before its first frame builds when it first shows.
    if (built_ || !gameObject()->activeInHierarchy()) return;
    built_ = true;
    Init();
    StartCoroutine(CreateCells());
}

void LadderLastPage::OnDisable() {
    StopAllCoroutines();
}
