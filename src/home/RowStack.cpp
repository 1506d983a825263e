#include "home/RowStack.h"

#include "engine/GameObject.h"

namespace RowStack {

void Lay(engine::RectTransform* content) {
    if (!content) return;
    float y = 0.0f;
    const int n = content->childCount();
    for (int i = 0; i < n; ++i) {
        auto* row = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
        if (!row || !row->IsAlive() || !row->gameObject()->activeSelf()) continue;
        const float h = row->sizeDelta().y;
        row->SetAnchoredPosition({0, -y - h * 0.5f});
        y += h;
    }
    const engine::Vector2 size = content->sizeDelta();
    content->SetSizeDelta({size.x, y});
}

}  // namespace RowStack
