#pragma once
// A choice among option texts. The option list is not built here: the driver and tests
// choose with SetValue; a click only marks the list shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options; nothing happens without options or when unchanged.
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    Text* captionText() const { return caption_text_.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return caption_image_.Get(); }
    void SetCaptionImage(Image* image);
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int v, bool sendCallback);

    std::vector<OptionData> options_;
    int value_ = 0;
    Handle<Text> caption_text_;
    Handle<Image> caption_image_;
    bool expanded_ = false;
};

}  // namespace engine
