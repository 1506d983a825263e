/*
 * Builds a JSON object as text by appending to one string. AddField and AddJson each leave a
 * trailing comma, which ReadyToSend turns into the closing brace, so fields must be added before
 * the first ReadyToSend. Keys and plain values pass through JsonQuote; AddJson inserts its value
 * unquoted only after IsOneJsonObject has accepted it, and otherwise falls back to AddField.
 */
#include "net/VTForm.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    auto c = static_cast<uint8_t>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        auto cc = static_cast<uint8_t>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, values above 10FFFF and surrogates are refused although their bytes have the
    // right shape: E0 80 80 gives 0, ED A0 80 gives D800.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string JsonQuote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<uint8_t>(text[i]);
        if (c >= 0x80) {
            size_t n = Utf8Length(text, i);
            if (n == 0) {
                // Skips one byte, not the whole broken sequence, so the next good character is
                // kept: E2 82 followed by 'a' gives two replacement characters and then 'a'.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

void VTForm::AddField(std::string_view key, std::string_view value) {
    data += JsonQuote(key);
    data.push_back(':');
    data += JsonQuote(value.empty() ? std::string_view("null") : value);
    data.push_back(',');
}

namespace {

// Exactly one JSON object, white space around it allowed: nothing after it can add fields to the form.
bool IsOneJsonObject(std::string_view json) {
    // A NUL ends the text for some readers and not for others: never inserted as it stands.
    if (json.find('\0') != std::string_view::npos) return false;
    size_t first = json.find_first_not_of(" \t\r\n");
    // accept reads to the end of the text, so anything but white space after the object fails; the
    // brace test shuts out arrays, numbers and strings, which are valid JSON as well.
    return first != std::string_view::npos && json[first] == '{' && nlohmann::json::accept(json);
}

}  // namespace

void VTForm::AddJson(std::string_view key, std::string_view json) {
    if (!IsOneJsonObject(json)) {
        // The value's text may be anything a caller was handed; only its key is named.
        engine::Debug::LogWarning("VTForm: the value of \"" + std::string(key) +
                                  "\" is not one JSON object; sent as a text");
        AddField(key, json);
        return;
    }
    data += JsonQuote(key);
    data.push_back(':');
    data.append(json);
    data.push_back(',');
}

std::string VTForm::ReadyToSend() {
    if (!finished) {
        finished = true;
        // Guards against a text that SetData left empty.
        if (!data.empty()) data.pop_back();
        data.push_back('}');
    }
    return data;
}
