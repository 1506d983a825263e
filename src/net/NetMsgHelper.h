#pragma once
// The server message codec, shared by the game server, the LAN peer and the codec tool:
// UTF-8 JSON -> gzip -> XOR with the first 50 characters of the codec key -> Base64 with ".", "(" and ")"
// in place of "+", "/" and "=". The encoded text needs no escaping in a form body.
//
// The key is the setting "codec_key" (93 printable characters; a built-in default when the setting is
// missing or too short). It is never logged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Net {

class NetMsgHelper {
public:
    static constexpr int KeyLen = 50;
    static constexpr int StartPosition = 0;
    static constexpr int JumpIndex = 1;
    // Substitutes of "+", "/" and "=".
    static constexpr char kPlus = '.';
    static constexpr char kSlash = '(';
    static constexpr char kPad = ')';

    // The key in force: the setting, or the default when the setting holds fewer than KeyLen characters.
    static std::string key();

    // The most a decoded message may hold. A LAN peer's messages are small; the game server's answers are
    // bounded by the setting "server_max_inflate_bytes" (8 MiB by default). A message past its bound is
    // refused before it can take more memory, whatever length its gzip trailer claims.
    static constexpr size_t kLanMaxOutput = 64 * 1024;
    static constexpr size_t kDefaultServerMaxOutput = 8 * 1024 * 1024;
    // Passed as `maxOutput`: the game server's bound.
    static constexpr size_t kServerMaxOutput = 0;
    static size_t ServerMaxOutput();

    static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
    // Throws std::runtime_error on anything that is not a complete gzip stream, or on one whose content
    // passes `maxOutput` bytes.
    static std::vector<uint8_t> DeCompress(std::span<const uint8_t> bytes,
                                           size_t maxOutput = kServerMaxOutput);
    // XOR in place; its own inverse. `cipherKey` must hold at least KeyLen characters.
    static std::vector<uint8_t>& Encrypt(std::vector<uint8_t>& bytes);
    static std::vector<uint8_t>& Encrypt(std::vector<uint8_t>& bytes, std::string_view cipherKey);
    static std::vector<uint8_t>& Decrypt(std::vector<uint8_t>& bytes) { return Encrypt(bytes); }
    static std::vector<uint8_t>& Decrypt(std::vector<uint8_t>& bytes, std::string_view cipherKey) {
        return Encrypt(bytes, cipherKey);
    }

    // The whole codec. An empty `cipherKey` means key(). Decode answers nullopt on a text that is not
    // Base64 after the substitution, not gzip after the XOR, or whose content would pass `maxOutput`
    // bytes (kServerMaxOutput: the game server's bound; the LAN passes kLanMaxOutput); `why` then says
    // which step failed.
    static std::string Encode(std::string_view text, bool encrypt = true, std::string_view cipherKey = {});
    static std::optional<std::string> Decode(std::string_view body, bool encrypt = true,
                                             std::string_view cipherKey = {}, std::string* why = nullptr,
                                             size_t maxOutput = kServerMaxOutput);

    // A key fit for the XOR step (at least KeyLen characters).
    static bool IsUsableKey(std::string_view cipherKey) {
        return cipherKey.size() >= static_cast<size_t>(KeyLen);
    }

private:
    // The step-by-step decoder: white space, several gzip members. An empty `cipherKey`: no cipher.
    static std::optional<std::string> DecodeGeneral(std::string_view body, std::string_view cipherKey,
                                                    std::string* why, size_t maxOutput);
};

}  // namespace VT::Net
