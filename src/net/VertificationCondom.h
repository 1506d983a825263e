#pragma once
// The game server's one-time verification code, asked for before a result is uploaded.
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"

struct VertificationData {
    std::string code;
};
JSON_RECORD(VertificationData, code)

// A one-time verification code.
using VertificationCondom = Envelope<VertificationData>;
