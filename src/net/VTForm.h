#pragma once
// The body of a server request: a flat JSON object built one field at a time, in call order, with no
// blanks. Every text is written as an escaped JSON string, so no value can add or change fields; an empty
// value becomes the string "null". A nested JSON object goes in through AddJson.
#include <string>
#include <string_view>

class VTForm {
public:
    VTForm() = default;

    void AddField(std::string_view key, std::string_view value);
    // `json` is inserted as it is when it is exactly one well-formed JSON object; anything else (another
    // value, trailing text such as `{"a":1},"user_id":"9"`, a broken object) goes in as an escaped text,
    // with a warning, so it can never add or override a field.
    void AddJson(std::string_view key, std::string_view json);

    // Closes the object once (the last comma becomes "}") and returns the text; later calls return the same
    // text. A form without fields gives "}".
    std::string ReadyToSend();
    std::string GetData() { return ReadyToSend(); }
    // Replaces the whole text by one made elsewhere; `finished` stays as it was.
    void SetData(std::string text) { data = std::move(text); }

    bool IsFinished() const { return finished; }

private:
    std::string data = "{";
    bool finished = false;
};

// `text` as a quoted JSON string: quotes, backslashes and control characters escaped, UTF-8 kept, invalid
// UTF-8 bytes replaced by U+FFFD.
std::string JsonQuote(std::string_view text);
