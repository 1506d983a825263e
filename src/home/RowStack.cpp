/*
 * Stacks list rows by a running height and hides those out of view. Lay makes a full pass and sets
 * the content height; Append places one row by the same formula and leaves the height to a later
 * Size call.
 */
#include "home/RowStack.h"

#include "engine/GameObject.h"

namespace RowStack {

void Lay(engine::RectTransform* content, const std::function<bool(engine::GameObject*)>& hidden) {
    if (!content) return;
    float y = 0.0f;
    const int n = content->childCount();
    for (int i = 0; i < n; ++i) {
        auto* row = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
        // Active state is not tested, so rows that Cull switched off keep their place.
        if (!row || !row->IsAlive() || (hidden && hidden(row->gameObject()))) continue;
        const float h = row->sizeDelta().y;
        // Heights 100 and 60 give centres -50 and -130, and a content height of 160.
        row->SetAnchoredPosition({0, -y - h * 0.5f});
        y += h;
    }
    Size(content, y);
}

void Cull(engine::RectTransform* content, const std::vector<engine::GameObject*>& rows) {
    auto* viewport = content ? dynamic_cast<engine::RectTransform*>(content->parent()) : nullptr;
    if (!viewport || rows.empty()) return;
    const float top = content->anchoredPosition().y;
    const float height = viewport->rect().height;
    for (engine::GameObject* go : rows) {
        auto* row = static_cast<engine::RectTransform*>(go->transform());
        const float h = row->sizeDelta().y;
        const float y = row->anchoredPosition().y + top;  // the row's centre, the viewport's top at 0
        // A 100 high row centred at 50 just touches the top edge and counts as outside.
        const bool inView = y - h * 0.5f < 0.0f && y + h * 0.5f > -height;
        if (go->activeSelf() != inView) go->SetActive(inView);
    }
}

void Append(engine::RectTransform* row, float& y) {
    if (!row) return;
    const float h = row->sizeDelta().y;
    row->SetAnchoredPosition({0, -y - h * 0.5f});
    y += h;
}

void Size(engine::RectTransform* content, float height) {
    if (!content || content->sizeDelta().y == height) return;
    content->SetSizeDelta({content->sizeDelta().x, height});
}

}  // namespace RowStack
