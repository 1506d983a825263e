#include "lan/LanCodec.h"

#include "net/NetMsgHelper.h"

std::optional<std::string_view> LanCodec::FormValue(std::string_view body) {
    size_t first = body.find('=');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view rest = body.substr(first + 1);
    return rest.substr(0, rest.find('='));
}

std::optional<std::string> LanCodec::DecodeRequest(std::string_view value, std::string_view key,
                                                   size_t maxInflated) {
    // The inflation stops at the bound, so a small body cannot make the host allocate what it expands to.
    return VT::Net::NetMsgHelper::Decode(value, true, key, nullptr, maxInflated);
}

std::string LanCodec::EncodeReply(std::string_view json, std::string_view key) {
    return VT::Net::NetMsgHelper::Encode(json, true, key);
}
