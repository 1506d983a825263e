#pragma once
// Keeps the Text on its object showing the translation of a term: on enabling, on a term change and
// whenever the language changes or a table is imported while it is enabled.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {

class Text;

class Localize : public MonoBehaviour {
public:
    const std::string& term() const { return term_; }
    // Applies at once when enabled. An empty term leaves the text alone.
    void SetTerm(const std::string& term);
    // Writes the translation into the Text of this object (none: nothing happens).
    void OnLocalize();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string term_;
    // Kept for the component's life: a disable sets it aside and an enable resumes it (a text switched on
    // and off with every page would otherwise make and drop its listener each time).
    int listener_ = 0;
    bool listening_ = false;
    // What the last translation wrote, for which term and at which terms version; whether the term is still
    // that one.
    std::string written_, written_term_;
    uint64_t written_version_ = 0;
    bool term_written_ = false;
    // The Text of this object, kept while the hierarchy version (which moves with every component added or
    // destroyed) stays.
    Text* text_ = nullptr;
    uint64_t text_version_ = 0;
};

}  // namespace engine
