/*
 * Spreads strings over a list of texts, then sizes the frame to the sum of their heights plus 20.
 */
#include "shell/MultiText.h"

void MultiText::Awake() {
    TakeRects();
}

void MultiText::TakeRects() {
    if (!textsRect.empty()) return;
    // A null text keeps its place as a null rect, which Refresh skips.
    for (engine::Text* t : texts) textsRect.push_back(t ? t->rectTransform() : nullptr);
}

void MultiText::SetContent(const std::optional<std::vector<std::string>>& strings) {
    if (!strings || texts.empty()) return;
    TakeRects();
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) texts[i]->SetText(i < strings->size() ? (*strings)[i] : std::string());
    // Two texts given A, B, C: the second shows B, then C.
    for (size_t i = texts.size(); i < strings->size(); ++i)
        if (texts.back()) texts.back()->SetText((*strings)[i]);
    // An inactive object cannot run a coroutine, so it is sized at once.
    if (isActiveAndEnabled())
        StartCoroutine(RefreshAtEndOfFrame());
    else
        Refresh();
}

engine::Routine MultiText::RefreshAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    Refresh();
}

void MultiText::Refresh() {
    if (!rect) return;
    TakeRects();
    float height = 20.0f;
    for (engine::RectTransform* r : textsRect)
        if (r) height += r->rect().height;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}
