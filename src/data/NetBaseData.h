#pragma once
// The envelope every server answer carries; answer records extend it.
#include <string>

#include "engine/Json.h"

struct NetBaseData {
    std::string code = "200";
    std::string success = "true";
};
JSON_RECORD(NetBaseData, code, success)
