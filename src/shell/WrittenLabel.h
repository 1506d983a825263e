#pragma once
// A label whose text is made from a few values (a balance, a term and the term table's version, ...) and
// refreshed every frame: making the text (a translation, a format) costs far more than comparing, so it is
// made again only when those values changed or something else rewrote the label since.
#include <string>
#include <tuple>
#include <utility>

#include "engine/ui/Text.h"

template <class... Key>
class WrittenLabel {
public:
    // True when `label` must be written for these values.
    bool Stale(const engine::Text& label, const Key&... key) const {
        return !written_ || std::tie(key...) != key_ || label.text() != text_;
    }
    // Notes what `label` was just written from.
    void Wrote(const engine::Text& label, Key... key) {
        key_ = std::tuple<Key...>(std::move(key)...);
        text_ = label.text();
        written_ = true;
    }

private:
    std::tuple<Key...> key_{};
    std::string text_;
    bool written_ = false;
};
