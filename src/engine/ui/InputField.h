#pragma once
// A single text entry. There is no on-screen keyboard here: the driver and tests type
// with SetTextAndEndEdit, which focuses the field, sets the text (filtered by the
// content type and cut at the character limit) and ends the edit.
#include <string>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
    // 0: no limit. Counted in code points.
    int characterLimit() const { return character_limit_; }
    void SetCharacterLimit(int limit) { character_limit_ = limit < 0 ? 0 : limit; }
    ContentType contentType() const { return content_type_; }
    void SetContentType(ContentType type) { content_type_ = type; }
    LineType lineType() const { return line_type_; }
    void SetLineType(LineType type) { line_type_ = type; }
    Text* textComponent() const { return text_component_.Get(); }
    void SetTextComponent(Text* text);
    // Shown while the text is empty.
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text.
    void DeactivateInputField();
    void SetTextAndEndEdit(const std::string& text);

    // What the field accepts of `text` under its content type, line type and limit.
    std::string Validate(const std::string& text) const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Set(const std::string& text, bool sendCallback);
    void UpdateLabel();

    std::string text_;
    int character_limit_ = 0;
    ContentType content_type_ = ContentType::Standard;
    LineType line_type_ = LineType::SingleLine;
    Handle<Text> text_component_;
    Handle<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace engine
