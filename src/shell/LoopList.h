#pragma once
// A recycling list: a few cell objects stand for many data rows. As the content scrolls, the cell that
// left one end moves to the other end and is filled for its new row, so the cells always cover the rows
// _upIndex .. _bottomIndex (never before row 0 or past the last row).
#include <functional>
#include <list>
#include <memory>

#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class LoopList : public engine::MonoBehaviour {
public:
    enum class Axis { Vertical, Horizontal };

    int _itemCount = 10;
    // The cells, top (or left) first.
    std::list<engine::RectTransform*> prefabsList;
    Axis axis = Axis::Vertical;
    engine::ScrollRect* scrollRect = nullptr;
    engine::RectTransform* gridRect = nullptr;
    std::shared_ptr<engine::GameObjectTemplate> prefab;
    int _instantiatCount = 0;
    float _itemSize = 0.0f;
    float _space = 0.0f;
    int _upIndex = 0;
    int _bottomIndex = 0;
    // The data row at the content's leading edge, and the content's position on the axis when last seen.
    int _cursor = 0;
    float _contentPosition = 0.0f;
    bool _inited = false;
    // Fill a cell for a data row.
    std::function<void(engine::RectTransform*, int)> OnItemUpdate;
    std::function<void(engine::RectTransform*, int)> OnItemShow;

    int ItemCount() const { return _itemCount; }
    void SetItemCount(int rows) { _itemCount = rows; }

    void InitScrollview(int rows);
    void SetContentDataSize(int rows);
    void UpdateItems();
    // Scrolls so that the row shows about six rows below the top.
    void CenterToIndex(int row);
    // Scrolls the content by that many rows along the axis, then calls done.
    void Move(int rows, std::function<void()> done);
    // The cell at that place of the cell list, or null.
    engine::RectTransform* Get(int position) const;
    bool IsItemOutOfUpper(const engine::RectTransform* cell) const;
    bool IsItemOutOfBottom(const engine::RectTransform* cell) const;

    void Start() override;
    void OnDestroy() override;

private:
    float ContentPosition() const;
    int CursorOf(float position) const;
    void SetCellPosition(engine::RectTransform* cell, float offset) const;
    float CellOffset(const engine::RectTransform* cell) const;
    void OnScroll();

    int listener_ = 0;
    engine::Handle<engine::ScrollRect> subscribed_;
};
