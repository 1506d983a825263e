#pragma once
// Underlines the text on its object with a row of underscores in a second text stretched over it, as many
// as fit its width (rounded half to even; at least one).
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

class TextUnderline : public engine::MonoBehaviour {
public:
    // The text drawn as the line.
    engine::Text* underline = nullptr;
    // The text underlined (the one on this object).
    engine::Text* selfText = nullptr;

    void SetText(const std::string& text);

    void Awake() override;
    void Start() override;

private:
    void Rebuild();
};
