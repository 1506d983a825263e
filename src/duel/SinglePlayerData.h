#pragma once
// A player's card in a LAN room and duel: who sits in a seat, with the gear and balance the other phone
// shows. The phones exchange it as JSON with these member names; a card read from a form carries its
// numbers as texts of digits, which the object mapper reads alike.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Json.h"

struct SinglePlayerData {
    std::string user_id;
    std::string user_name;
    // A picture address; the phones never send one, so it stays unset (null).
    std::optional<std::string> head_url;
    std::string facebook_id;
    std::string device_id;
    // "Player1" from the host, "Player2" from the joiner.
    std::string name;
    // 1 host, 2 joiner.
    int32_t player_index = 0;
    int32_t head = 0;
    int32_t bow = 0;
    int32_t arrow = 0;
    int32_t sight = 0;
    // The coin balance when the card was sent; after the bet is settled, the one the game server reports.
    int64_t total_coin = 0;
    // The room's stake in coins (the host's card).
    int32_t bet = 0;
    // The arena's match id.
    int32_t entry_id = 0;
};
JSON_RECORD(SinglePlayerData, user_id, user_name, head_url, facebook_id, device_id, name, player_index, head, bow,
            arrow, sight, total_coin, bet, entry_id)
