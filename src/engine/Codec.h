#pragma once
// Byte codecs shared by the local progress file and the server message codec: gzip (zlib) and standard
// Base64 (OpenSSL). Decoders answer false on damaged input and leave `out` untouched.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Codec {
public:
    // One gzip member (RFC 1952, deflate, default level).
    static std::vector<uint8_t> Gzip(std::span<const uint8_t> bytes);
    // Any standard gzip stream, several concatenated members too. Empty, truncated or corrupt input fails,
    // and so does a stream whose content would pass `maxOutput` bytes (`overLimit` then says so): the
    // output grows as it is inflated, whatever length the stream claims, so memory stays bounded.
    static bool Gunzip(std::span<const uint8_t> bytes, std::vector<uint8_t>& out, size_t maxOutput = SIZE_MAX,
                       bool* overLimit = nullptr);

    // Standard alphabet ("+", "/") with "=" padding.
    static std::string Base64Encode(std::span<const uint8_t> bytes);
    // Accepts the standard alphabet with correct padding; ASCII white space is skipped.
    static bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

    static std::span<const uint8_t> Bytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace engine
