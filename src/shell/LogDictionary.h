#pragma once
// A hash map whose read by key logs a missing key and yields the default value instead of
// failing or inserting.
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"

template <class TKey, class TValue>
class LogDictionary : public std::unordered_map<TKey, TValue> {
public:
    using Base = std::unordered_map<TKey, TValue>;

    // Read by key: reads log a missing key, assignments write.
    class Ref {
    public:
        Ref(LogDictionary& d, TKey k) : d_(d), k_(std::move(k)) {}
        operator TValue() const { return d_.Get(k_); }
        Ref& operator=(TValue v) {
            d_.insert_or_assign(k_, std::move(v));
            return *this;
        }

    private:
        LogDictionary& d_;
        TKey k_;
    };

    Ref operator[](const TKey& key) { return Ref(*this, key); }
    TValue operator[](const TKey& key) const { return Get(key); }

    TValue Get(const TKey& key) const {
        auto it = Base::find(key);
        if (it != Base::end()) return it->second;
        engine::Debug::LogError("Key not found in Dictionary,Key: " + KeyText(key));
        return TValue();
    }

private:
    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_convertible_v<const TKey&, std::string>) {
            return std::string(key);
        } else if constexpr (std::is_arithmetic_v<TKey>) {
            return std::to_string(key);
        } else {
            std::ostringstream out;
            out << key;
            return out.str();
        }
    }
};
