/*
 * Holds the text of an entry field and filters everything written to it. Both setters go through
 * Set, which validates the input, stores it, refreshes the label and placeholder, and only then
 * notifies listeners. Focus is a separate flag: activation sets it, and onEndEdit fires only when
 * DeactivateInputField finds it set. Changing the content type, line type or limit does not
 * recheck stored text; the new rule applies from the next Set.
 */
#include "engine/ui/InputField.h"

#include <cctype>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

namespace {

// Splits UTF-8 into code points (as byte strings); a stray byte is its own piece.
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // tests below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes. Following
        // bytes are not checked.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string is taken one byte at a time, so substr never
        // comes up short.
        if (i + len > s.size()) len = 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Builds the result one code point at a time, and position rules look at what was accepted so far,
// not at the input. As an integer, "a-5" gives "-5", because the minus is first once the letter is
// dropped. Rejected characters do not use up the limit.
std::string InputField::Validate(const std::string& input) const {
    std::string out;
    int count = 0;
    for (const std::string& cp : CodePoints(input)) {
        if (character_limit_ > 0 && count >= character_limit_) break;
        bool single = cp.size() == 1;
        char c = cp[0];
        if (line_type_ == LineType::SingleLine && single && (c == '\n' || c == '\r' || c == '\t')) continue;
        bool ok = true;
        switch (content_type_) {
            case ContentType::IntegerNumber:
            case ContentType::Pin:
                ok = single &&
                     (IsDigit(c) || (c == '-' && out.empty() && content_type_ == ContentType::IntegerNumber));
                break;
            case ContentType::DecimalNumber:
                // One point at most, so "1.2.3" becomes "1.23".
                ok = single && (IsDigit(c) || (c == '-' && out.empty()) ||
                                (c == '.' && out.find('.') == std::string::npos));
                break;
            case ContentType::Alphanumeric:
                ok = single && (IsDigit(c) || IsAsciiLetter(c));
                break;
            case ContentType::Name:
                // Multi-byte characters pass, which admits accented and non-Latin names; a stray
                // non-ASCII byte is single and fails the letter test.
                ok = !single || IsAsciiLetter(c) || c == ' ' || c == '\'';
                break;
            case ContentType::EmailAddress: {
                static const std::string extra = "!#$%&'*+-/=?^_`{|}~";
                // One @ at most, and no dot at the start or directly after another. The empty
                // check must precede out.back().
                ok = single && (IsDigit(c) || IsAsciiLetter(c) || extra.find(c) != std::string::npos ||
                                (c == '@' && out.find('@') == std::string::npos) ||
                                (c == '.' && !out.empty() && out.back() != '.'));
                break;
            }
            default:
                break;
        }
        if (!ok) continue;
        out += cp;
        ++count;
    }
    return out;
}

void InputField::Set(const std::string& text, bool sendCallback) {
    std::string v = Validate(text);
    if (v == text_) {
        // Refreshed even when the text is unchanged, since a new content type may have switched
        // masking on or off.
        UpdateLabel();
        return;
    }
    text_ = v;
    UpdateLabel();
    if (sendCallback) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = text_component_.Get()) {
        bool hidden = content_type_ == ContentType::Password || content_type_ == ContentType::Pin;
        // One asterisk per code point, so a two-byte letter is masked by one, not two.
        t->SetText(hidden ? std::string(CodePoints(text_).size(), '*') : text_);
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::SetTextComponent(Text* text) {
    text_component_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    focused_ = true;
    EventSystem::current()->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a listener that deactivates the field again does not trigger
    // a second onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::SetTextAndEndEdit(const std::string& text) {
    ActivateInputField();
    // Activation is refused when the field is inactive or not interactable; the text then stays as
    // it was and no event fires.
    if (!focused_) return;
    SetText(text);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnDisable() {
    // Disabling drops focus without sending onEndEdit.
    focused_ = false;
    Selectable::OnDisable();
}

}  // namespace engine
