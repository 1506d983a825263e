/*
 * Converts a room advert to JSON bytes and back, refusing input that does not parse into a room,
 * and writes a short log line about it.
 */
#include "lan/room.h"

#include <string_view>

#include "engine/Log.h"

std::vector<uint8_t> room::ToBytes() const {
    std::string text = engine::JsonUtility::ToJson(*this);
    return {text.begin(), text.end()};
}

std::optional<room> room::ToObject(std::span<const uint8_t> bytes) {
    // Exactly 20 bytes are still refused and 21 go on; an empty datagram ends here too.
    if (bytes.size() <= kMinBytes) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    engine::JsonValue json;
    if (!engine::TryParseJson(text, json) || !json.is_object()) return std::nullopt;
    room r;
    if (!engine::TryFromJsonValue(json, r, engine::JsonReadPolicy::Utility())) return std::nullopt;
    return r;
}

void room::Display() const {
    engine::Debug::Log("room: " + show_id + " head: " + std::to_string(head) + " players: " + std::to_string(count));
}
