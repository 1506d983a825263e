#pragma once
// Number and text formatting with the invariant culture, matching the runtime the game's texts were
// written for: composite patterns ("{0:N0} coins"), standard and basic custom numeric formats, default
// number printing and lenient number parsing.
//
// Floating-point values are first taken to 7 significant digits (float) or 15 (double), and formats that
// round (F, N, P, custom) then round that decimal text half away from zero. So 2.25f formats "F1" as
// "2.3" and 9999.98f formats "F2" as "9999.98". A result that rounds to zero never shows a minus sign.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One argument of Format or ToString: an integer, a float, a double, a text or a bool.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Text, Bool };

    FormatArg(bool value) : kind_(Kind::Bool), int_(value ? 1 : 0) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : kind_(Kind::Int), int_(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : kind_(Kind::UInt), uint_(value) {}
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}

    Kind kind() const { return kind_; }
    int64_t AsInt() const { return int_; }
    uint64_t AsUInt() const { return uint_; }
    float AsFloat() const { return float_; }
    double AsDouble() const { return double_; }
    std::string_view AsText() const { return text_; }  // valid while the source text lives
    bool AsBool() const { return int_ != 0; }

private:
    Kind kind_;
    union {
        int64_t int_;
        uint64_t uint_;
        float float_;
        double double_;
    };
    std::string_view text_;
};

// Formats one value as `value.ToString(format)` would. Supported formats: "" or "G"/"Gn" (general),
// "D"/"Dn" (integers), "F"/"Fn", "N"/"Nn", "P"/"Pn", "R" (round trip), and custom patterns built from
// '0', '#', '.', ',' (grouping), '%' and literal text ('...', "...", \c). A standard letter that does
// not apply to the value's kind formats as "G". Texts ignore the format; bools give "True"/"False".
// Custom patterns use their first ';' section only.
std::string ToString(const FormatArg& value, std::string_view format = {});

// Composite formatting over an argument list: "{index[,alignment][:format]}", with "{{" and "}}" for
// literal braces. A malformed item, or an index without an argument, is copied to the output as written.
std::string FormatList(std::string_view pattern, const FormatArg* args, size_t count);

template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, list, sizeof...(Args));
    }
}

// Math.Round: half to even at the given number of decimals (0..15, clamped). The value is scaled by the
// power of ten, rounded and scaled back, so the binary product decides ties: 2.675 * 100 is exactly
// 267.5 in double and rounds to 2.68.
double RoundHalfEven(double value, int decimals = 0);
float RoundHalfEven(float value, int decimals = 0);

// Invariant parsing: optional white space around, an optional leading '+' or '-', then digits (for the
// floating forms: digits with an optional '.' fraction and an optional exponent). Anything else, and
// values out of the type's range, fail and set the result to 0.
bool TryParseInt(std::string_view text, int32_t& result);
bool TryParseInt64(std::string_view text, int64_t& result);
bool TryParseFloat(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);

}  // namespace engine
