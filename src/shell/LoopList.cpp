/*
 * Shows many rows with a few cells by moving cells from one end of prefabsList to the other.
 * InitScrollview sizes the content, creates the cells and records the starting position, and it
 * must run before scroll events have an effect. Each event then reaches OnScroll, which turns the
 * content position into a row cursor and moves as many cells as the cursor advanced. The front
 * cell stands for row _upIndex and the back cell for _bottomIndex, so list order and the two
 * indexes must change together.
 */
#include "shell/LoopList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/tween/UITweens.h"

using engine::RectTransform;
using engine::Vector2;

void LoopList::Start() {
    if (!scrollRect) return;
    // The subscribed scroll rect is remembered apart from the public scrollRect field, which may
    // be changed later; OnDestroy removes the listener from this one.
    subscribed_ = scrollRect;
    listener_ = scrollRect->onValueChanged.AddListener(this, [this](Vector2) { OnScroll(); });
}

void LoopList::OnDestroy() {
    if (auto* sr = subscribed_.Get()) sr->onValueChanged.RemoveListener(listener_);
}

float LoopList::ContentPosition() const {
    if (!gridRect) return 0.0f;
    Vector2 p = gridRect->anchoredPosition();
    return axis == Axis::Vertical ? p.y : p.x;
}

// Cells are placed from the leading edge: downwards for a vertical list, rightwards for a horizontal one.
void LoopList::SetCellPosition(RectTransform* cell, float offset) const {
    Vector2 p = cell->anchoredPosition();
    if (axis == Axis::Vertical)
        p.y = -offset;
    else
        p.x = offset;
    cell->SetAnchoredPosition(p);
}

float LoopList::CellOffset(const RectTransform* cell) const {
    Vector2 p = cell->anchoredPosition();
    return axis == Axis::Vertical ? -p.y : p.x;
}

// Scrolling forward raises y in a vertical list and lowers x in a horizontal one, hence the
// mirrored tests. Positions beyond the content give the first or last row.
int LoopList::CursorOf(float p) const {
    if (!gridRect) return 0;
    if (axis == Axis::Vertical) {
        if (p < 0) return 0;
        if (p > gridRect->rect().height) return _itemCount - 1;
    } else {
        if (p > 0) return 0;
        if (p < -gridRect->rect().width) return _itemCount - 1;
    }
    float a = std::fabs(p);
    // The cursor moves on once a row's far edge is passed, so the gap after a row belongs to the
    // next one. With size 100 and space 10, position 150 gives floor(50 / 110) + 1 = 1, and 210
    // gives 2.
    if (a > _itemSize) return static_cast<int>(std::floor((a - _itemSize) / (_itemSize + _space))) + 1;
    return 0;
}

void LoopList::InitScrollview(int rows) {
    _instantiatCount = std::min(rows, _instantiatCount);
    // Later calls change the row count and content length but neither create nor refill cells;
    // UpdateItems refills them.
    if (_inited) {
        SetContentDataSize(rows);
        return;
    }
    if (!gridRect) {
        engine::Debug::LogWarning("LoopList " + name() + ": no content");
        return;
    }
    // Both anchors on the scroll axis go to the leading edge, so the position is measured from
    // that edge and the length does not depend on the parent's size.
    if (axis == Axis::Vertical) {
        gridRect->SetAnchorMin({gridRect->anchorMin().x, 1.0f});
        gridRect->SetAnchorMax({gridRect->anchorMax().x, 1.0f});
    } else {
        gridRect->SetAnchorMin({0.0f, gridRect->anchorMin().y});
        gridRect->SetAnchorMax({0.0f, gridRect->anchorMax().y});
    }
    SetContentDataSize(rows);
    engine::Debug::Log("init " + std::to_string(rows));
    if (!prefab && _instantiatCount > 0)
        engine::Debug::LogWarning("LoopList " + name() + ": no cell template");
    for (int i = 0; i < _instantiatCount && prefab; ++i) {
        engine::GameObject* go = engine::Instantiate(*prefab, gridRect);
        auto* cell = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!cell) continue;
        if (axis == Axis::Vertical) {
            cell->SetPivot({0.5f, 1.0f});
            cell->SetAnchorMin({0.5f, 1.0f});
            cell->SetAnchorMax({0.5f, 1.0f});
        } else {
            cell->SetPivot({0.0f, 0.5f});
            cell->SetAnchorMin({0.0f, 0.5f});
            cell->SetAnchorMax({0.0f, 0.5f});
        }
        go->SetName("item" + std::to_string(i));
        SetCellPosition(cell, static_cast<float>(i) * (_itemSize + _space));
        if (OnItemUpdate) OnItemUpdate(cell, i);
        prefabsList.push_back(cell);
    }
    _upIndex = 0;
    // Taken from the cells really made, since a failed instantiation is skipped; with no cells it
    // is -1.
    _bottomIndex = static_cast<int>(prefabsList.size()) - 1;
    _contentPosition = ContentPosition();
    _cursor = CursorOf(_contentPosition);
    _inited = true;
}

void LoopList::SetContentDataSize(int rows) {
    _itemCount = rows;
    if (!gridRect) return;
    // Ten rows of 100 with space 10 need 1000 + 90 = 1090. Zero rows would give -10, which is
    // raised to 0.
    float length =
        std::max(0.0f, static_cast<float>(rows) * _itemSize + static_cast<float>(rows - 1) * _space);
    gridRect->SetSizeWithCurrentAnchors(
        axis == Axis::Vertical ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, length);
}

void LoopList::OnScroll() {
    if (!_inited || prefabsList.empty()) return;
    float p = ContentPosition();
    int c = CursorOf(p);
    int d = c - _cursor;
    // The shift is cut so the cells stop at the last row: with 20 rows and cells on 0-7, a cursor
    // jump of 15 becomes 12 and the cells end on 12-19. The limit at row 0 comes second and so has
    // the last word.
    if (_bottomIndex + d > _itemCount - 1) d = _itemCount - 1 - _bottomIndex;
    if (_upIndex + d < 0) d = -_upIndex;
    float step = _itemSize + _space;
    bool later = axis == Axis::Vertical ? p > _contentPosition : p < _contentPosition;
    for (int i = 0; i < std::abs(d) && p != _contentPosition; ++i) {
        if (later) {
            ++_upIndex;
            ++_bottomIndex;
            RectTransform* cell = prefabsList.front();
            // Read before the list is reordered, because afterwards back() is the moved cell
            // itself. With a step of 110, a last cell at 770 puts this one at 880.
            float offset = CellOffset(prefabsList.back()) + step;
            prefabsList.pop_front();
            prefabsList.push_back(cell);
            SetCellPosition(cell, offset);
            if (OnItemUpdate) OnItemUpdate(cell, _bottomIndex);
        } else {
            --_upIndex;
            --_bottomIndex;
            RectTransform* cell = prefabsList.back();
            float offset = CellOffset(prefabsList.front()) - step;
            prefabsList.pop_back();
            prefabsList.push_front(cell);
            SetCellPosition(cell, offset);
            if (OnItemUpdate) OnItemUpdate(cell, _upIndex);
        }
    }
    _cursor = c;
    _contentPosition = p;
}

void LoopList::UpdateItems() {
    int k = 0;
    for (RectTransform* cell : prefabsList) {
        // Rows follow from list order, so this refills the cells in place after a data change
        // without scrolling.
        if (OnItemUpdate) OnItemUpdate(cell, _upIndex + k);
        ++k;
    }
}

void LoopList::CenterToIndex(int row) {
    if (!gridRect) return;
    engine::DOAnchorPosY(gridRect, _itemSize * static_cast<float>(std::max(row - 6, 0)), 0.3f);
}

void LoopList::Move(int rows, std::function<void()> done) {
    // Without a content no tween starts and done is not called.
    if (!gridRect) return;
    float delta = _itemSize * static_cast<float>(rows);
    Vector2 p = gridRect->anchoredPosition();
    auto tween = axis == Axis::Vertical ? engine::DOAnchorPosY(gridRect, p.y + delta, 0.8f)
                                        : engine::DOAnchorPosX(gridRect, p.x + delta, 0.8f);
    if (done) tween->OnComplete(std::move(done));
}

RectTransform* LoopList::Get(int position) const {
    if (position < 0 || position >= static_cast<int>(prefabsList.size())) return nullptr;
    auto it = prefabsList.begin();
    std::advance(it, position);
    return *it;
}

bool LoopList::IsItemOutOfUpper(const RectTransform* cell) const {
    // A cell at y -220 with height 100 has its bottom at -320, so it is out once the content has
    // moved up by 320.
    float bottom = cell->anchoredPosition().y - cell->rect().height;
    return bottom + ContentPosition() >= 0.0f;
}

bool LoopList::IsItemOutOfBottom(const RectTransform* cell) const {
    float viewHeight = scrollRect && scrollRect->viewRect() ? scrollRect->viewRect()->rect().height : 0.0f;
    // With a view height of 1000 and the content at 200, a cell at y -1200 is just out, as its top
    // lies at -1000. Without a view the height counts as 0.
    return cell->anchoredPosition().y + ContentPosition() <= -viewHeight;
}
