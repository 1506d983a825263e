#pragma once
// Reading the boxed numbers and flags that messages carry.
#include <any>
#include <cstdint>

#include "shell/funmsg.h"

namespace MsgPayload {

// A boxed bool; `fallback` for anything else.
inline bool AsBool(const MsgData& data, bool fallback = false) {
    if (auto* b = std::any_cast<bool>(&data)) return *b;
    return fallback;
}

// A boxed float, double or integer as a float; `fallback` for anything else.
inline float AsFloat(const MsgData& data, float fallback = 0.0f) {
    if (auto* f = std::any_cast<float>(&data)) return *f;
    if (auto* d = std::any_cast<double>(&data)) return static_cast<float>(*d);
    if (auto* i = std::any_cast<int>(&data)) return static_cast<float>(*i);
    if (auto* l = std::any_cast<int64_t>(&data)) return static_cast<float>(*l);
    return fallback;
}

}  // namespace MsgPayload
