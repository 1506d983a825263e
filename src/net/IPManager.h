#pragma once
// The player's address as the address lookup last reported it.
#include <string>

#include "engine/Json.h"

struct IpData {
    std::string country;
    std::string timezone;
    std::string ip;
};
JSON_RECORD(IpData, country, timezone, ip)

// The address lookup's answer; `status` is not read.
struct IpWrapper {
    std::string status;
    IpData data;
};
JSON_RECORD(IpWrapper, status, data)

class IPManager {
public:
    // The looked-up IP address; empty before a lookup succeeded.
    static std::string GetIP();
};
