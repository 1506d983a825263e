#pragma once
// The LAN host's request handling as the fuzz target drives it (RequestFuzz.cpp).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// One input: byte 0 picks the route (low four bits, modulo twelve) and whether the rest is a form body as
// the listener receives it (bit 7 set: split, decoded and capped) or a JSON text handed to the route as it
// is; byte 1 picks the sender (0 the host, 1 the joiner, else another phone). The room has both seats taken
// and its match begun. The answer's JSON text, or none.
std::optional<std::string> HandleFuzzedRequest(const uint8_t* data, size_t size);
