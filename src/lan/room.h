#pragma once
// A LAN room advert: what a host broadcasts once a second to UDP port 8687, as one compact JSON object
// with these eleven keys in this order (UTF-8, no framing). A value type, copied whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Json.h"

struct room {
    // The room number shown to players: 1000 to 99999.
    std::string show_id;
    // The host's head picture.
    uint8_t head = 0;
    // Players in the room, 1 or 2.
    int32_t count = 0;
    // The stake in coins.
    int32_t bet = 0;
    // The arena's name (a localisation term) and match id.
    std::string entryName;
    int32_t entryId = 0;
    // The room id: the host phone's device id.
    std::string id;
    // The host's user name.
    std::string name;
    // Filled by the receiver: whole seconds of the last advert heard.
    int64_t recvStamp = 0;
    // False while the host is still learning its own address from its echo.
    bool created = false;
    // Filled by the receiver: "http://" + the sender's address + ":8088".
    std::string ip;

    // Datagrams of this size or less are not adverts.
    static constexpr size_t kMinBytes = 20;

    std::vector<uint8_t> ToBytes() const;
    // An advert from a datagram: longer than kMinBytes, one JSON object whose known keys hold values of
    // their field's type; missing keys keep their defaults and unknown keys are skipped.
    static std::optional<room> ToObject(std::span<const uint8_t> bytes);
    // A log line about the advert (the room number, the head and the player count; no ids or names).
    void Display() const;
};
JSON_RECORD(room, show_id, head, count, bet, entryName, entryId, id, name, recvStamp, created, ip)
