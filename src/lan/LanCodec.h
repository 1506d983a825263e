#pragma once
// How the LAN host reads a request and writes a reply. A request body is a form "data=<value>" whose value
// is a JSON text in the server message codec; a reply body is the codec's text alone. A request value
// decodes only when its inflated text stays within the cap, so a small body cannot grow into a large one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class LanCodec {
public:
    static constexpr size_t kMaxInflated = 64 * 1024;

    // The second part of the body split at "=", or none when there are fewer than two parts.
    static std::optional<std::string_view> FormValue(std::string_view body);
    // The JSON text of a request value, or none when it does not decode or inflates beyond `maxInflated`.
    // An empty `key`: the codec's key setting.
    static std::optional<std::string> DecodeRequest(std::string_view value, std::string_view key = {},
                                                    size_t maxInflated = kMaxInflated);
    static std::string EncodeReply(std::string_view json, std::string_view key = {});
};
