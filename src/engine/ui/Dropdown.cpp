/*
 * Keeps an option list and a chosen index, and mirrors the choice into an optional caption text
 * and image. Changes to the options, value or caption targets end in RefreshShownValue, so the
 * caption follows them without a per-frame update.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool sendCallback) {
    if (options_.empty() || v == value_) return;
    // With three options, Set(7) stores 2 and Set(-1) stores 0. The caption is refreshed before
    // listeners run, so they see it already updated.
    value_ = Mathf::Clamp(v, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    caption_text_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    caption_image_ = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // An index outside the list, as with no options, gives null: the text becomes empty and the
    // image is disabled.
    const OptionData* shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (Text* t = caption_text_.Get()) t->SetText(shown ? shown->text : "");
    if (Image* i = caption_image_.Get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        i->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    if (IsActive() && IsInteractable()) expanded_ = true;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Show();
}

}  // namespace engine
