#pragma once
// The scrambler of local text files: UTF-8 text, gzip, XOR with the first 50 characters of a key, Base64.
// An empty key selects the built-in key, the setting "local_file_key" (never logged).
#include <optional>
#include <string>

class StringEncrypt {
public:
    static constexpr size_t kKeyLength = 50;

    static std::string GetEncryptString(const std::string& text, const std::string& key);
    // nullopt (with one error line) when the text is not Base64 or not a gzip stream after the XOR.
    static std::optional<std::string> GetDecryptString(const std::string& text, const std::string& key);
};
