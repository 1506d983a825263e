#include "engine/ResourcesRow.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

class PlainReader {
public:
    explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(JsonValue& out) {
        if (!Value(out, 0)) return false;
        Space();
        return p_ == end_;
    }

private:
    // The library keeps no depth limit; rows are shallow, and a deep one is left to it.
    static constexpr int kMaxDepth = 64;

    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // A string of printable ASCII without escapes, starting at its quote.
    bool String(std::string_view& out) {
        ++p_;
        const char* start = p_;
        for (; p_ != end_; ++p_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    }

    bool Digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    // The library's grammar and types: a number with neither fraction nor exponent is an unsigned integer
    // (a signed one with a minus), any other a double; an integer too large for its type becomes a double.
    bool Number(JsonValue& out) {
        const char* start = p_;
        const bool minus = *p_ == '-';
        if (minus) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits()) {
            return false;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
            integer = false;
        }
        if (integer) {
            if (minus) {
                int64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = JsonValue(static_cast<JsonValue::number_integer_t>(v));
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc()) {
                    out = JsonValue(static_cast<JsonValue::number_unsigned_t>(v));
                    return true;
                }
            }
        }
        // Correctly rounded, as the library's strtod; a value out of range is left to the library.
        double d = 0;
        const auto [at, ec] = std::from_chars(start, p_, d);
        if (ec != std::errc() || at != p_) return false;
        out = JsonValue(static_cast<JsonValue::number_float_t>(d));
        return true;
    }

    bool Value(JsonValue& out, int depth) {
        Space();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!String(s)) return false;
                out = JsonValue(std::string(s));
                return true;
            }
            case 't':
                if (!Word("true")) return false;
                out = true;
                return true;
            case 'f':
                if (!Word("false")) return false;
                out = false;
                return true;
            case 'n':
                if (!Word("null")) return false;
                out = nullptr;
                return true;
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number(out);
                return false;
        }
    }

    bool Object(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = JsonValue::object();
        auto& members = out.get_ref<JsonValue::object_t&>();
        // A member's key is const, so a growing object copies every key it holds: rows have a few members.
        members.reserve(8);
        Space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            Space();
            if (p_ == end_ || *p_ != '"') return false;
            std::string_view key;
            if (!String(key)) return false;
            Space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            // A repeated key: the library keeps its first place and its last value; left to it.
            for (const auto& member : members)
                if (member.first == key) return false;
            members.emplace_back(std::string(key), nullptr);
            if (!Value(members.back().second, depth)) return false;
            Space();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            return false;
        }
    }

    bool Array(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = JsonValue::array();
        auto& items = out.get_ref<JsonValue::array_t&>();
        items.reserve(4);
        Space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!Value(items.back(), depth)) return false;
            Space();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            return false;
        }
    }

    const char* p_;
    const char* end_;
};

}  // namespace

bool ReadPlainRow(std::string_view text, JsonValue& out) {
    JsonValue value;
    if (!PlainReader(text).Document(value)) return false;
    out = std::move(value);
    return true;
}

}  // namespace engine
