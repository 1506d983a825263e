#pragma once
// A stack of texts whose frame takes the height of its content (the texts' heights + 20).
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

class MultiText : public engine::MonoBehaviour {
public:
    // The frame to size.
    engine::RectTransform* rect = nullptr;
    std::vector<engine::RectTransform*> textsRect;
    std::vector<engine::Text*> texts;

    // String i goes into text i, strings past the last text into the last text (the last of them stays),
    // texts without a string are emptied; the frame is resized at the end of the frame. Nothing for none.
    void SetContent(const std::optional<std::vector<std::string>>& strings);
    void Refresh();
    engine::CanvasGroup* getCanvasGroup() const { return GetComponent<engine::CanvasGroup>(); }

    void Awake() override;

private:
    void TakeRects();
    engine::Routine RefreshAtEndOfFrame();
};
