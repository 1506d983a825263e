#pragma once
// Answers of the ad-limit refresh and the address lookup.
#include <string>

#include "engine/Json.h"

struct AdLimitData {};
JSON_RECORD(AdLimitData)

struct IpData {
    std::string country;
    std::string timezone;
    std::string ip;
};
JSON_RECORD(IpData, country, timezone, ip)
