#pragma once
// The game server's answer carrying the SHAREit purchase token, which the background agent fetches.
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"

struct TokenData {
    std::string token;
};
JSON_RECORD(TokenData, token)

// The game server's answer carrying the SHAREit purchase token.
using TokenWrapper = Envelope<TokenData>;
