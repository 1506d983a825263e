/*
 * Measures one underscore in the line text's own font against the preferred width of the
 * underlined text, then repeats it that many times, at start and after SetText.
 */
#include "shell/TextUnderline.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"

void TextUnderline::Awake() {
    selfText = GetComponent<engine::Text>();
}

void TextUnderline::Start() {
    Rebuild();
}

void TextUnderline::SetText(const std::string& text) {
    // SetText may come before Awake has filled the field.
    if (!selfText) selfText = GetComponent<engine::Text>();
    if (selfText) selfText->SetText(text);
    Rebuild();
}

void TextUnderline::Rebuild() {
    if (!underline || !selfText) return;
    engine::RectTransform* line = underline->rectTransform();
    line->StretchToParent();
    line->SetAnchoredPosition(engine::Vector2::zero());
    underline->SetText("_");
    float w1 = underline->preferredWidth();
    float w2 = selfText->preferredWidth();
    engine::Debug::Log("TextUnderline: underscore width " + engine::ToString(w1) + ", text width " +
                       engine::ToString(w2));
    // An underscore without width (font size 0) cannot measure anything: one stays.
    if (!(w1 > 0.0f)) return;
    // Widths 12 and 100 give 8.33, so 8 underscores; 12 and 30 give 2.5, which rounds to 2.
    double n = engine::RoundHalfEven(static_cast<double>(w2) / static_cast<double>(w1));
    engine::Debug::Log("TextUnderline: underscores " + engine::ToString(n));
    if (n >= 2.0) underline->SetText(std::string(static_cast<size_t>(n), '_'));
}
