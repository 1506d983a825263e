#pragma once
// The body of a server request: a flat JSON object built one field at a time, in call order, with no
// blanks. Every text is written as an escaped JSON string, so no value can add or change fields; an empty
// value becomes the string "null". Nested JSON that our own code wrote goes in through AddJson.
#include <string>
#include <string_view>

class VTForm {
public:
    VTForm() = default;

    void AddField(std::string_view key, std::string_view value);
    // `json` must be one complete JSON value made by a JSON writer; it is inserted as it is.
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
