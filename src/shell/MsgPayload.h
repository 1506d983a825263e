#pragma once
// Reading the payloads that messages carry.
//
// Each message id has one payload type that its senders and listeners agree on. A typed listener
// (see Subscriptions) takes that type and gets it through Expect, which logs a payload of any other type
// as an error instead of reading it as a default:
//
//   bool finished = false;
//   if (MsgPayload::Expect(data, MessageDefine::Msg_VideoOver, finished)) OnVideoOver(finished);
//
// Numbers widen where the value keeps its meaning (an int or a double is a float payload, an int64_t an int
// one), a const char* text is a std::string payload, and std::optional<T> also takes a message without
// payload (as nullopt).
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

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

// A readable name of a payload type ("bool", "std::string", "MicData"...); "no payload" for an empty one.
std::string TypeName(const std::type_info& type);
inline std::string TypeNameOf(const MsgData& data) {
    return data.has_value() ? TypeName(data.type()) : "no payload";
}

// Logs the error line of a payload that its listener cannot take.
void LogMismatch(std::string_view id, const MsgData& data, const std::type_info& expected);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The payload as T (with the widenings above), or nullopt when it holds another type. Nothing is logged.
template <class T>
std::optional<T> Take(const MsgData& data) {
    if (const T* exact = std::any_cast<T>(&data)) return *exact;
    if constexpr (std::is_same_v<T, float>) {
        if (auto* d = std::any_cast<double>(&data)) return static_cast<float>(*d);
        if (auto* i = std::any_cast<int>(&data)) return static_cast<float>(*i);
        if (auto* l = std::any_cast<int64_t>(&data)) return static_cast<float>(*l);
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* l = std::any_cast<int64_t>(&data)) return static_cast<int>(*l);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* c = std::any_cast<const char*>(&data)) return std::string(*c ? *c : "");
    }
    return std::nullopt;
}

// Puts the payload of message `id` into `out` as its listener's type T and answers true; answers false
// after logging the mismatch. With T = std::optional<U> a message without payload gives an empty `out`.
template <class T>
bool Expect(const MsgData& data, std::string_view id, T& out) {
    if constexpr (IsOptional<T>::value) {
        using U = typename T::value_type;
        if (!data.has_value()) {
            out.reset();
            return true;
        }
        if (std::optional<U> value = Take<U>(data)) {
            out.emplace(std::move(*value));
            return true;
        }
        LogMismatch(id, data, typeid(U));
        return false;
    } else {
        if (std::optional<T> value = Take<T>(data)) {
            out = std::move(*value);
            return true;
        }
        LogMismatch(id, data, typeid(T));
        return false;
    }
}

}  // namespace MsgPayload
