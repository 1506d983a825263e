/*
 * Turns parsed JSON values into C++ scalars, and values back into text. The scalar readers take a
 * value and a ReadContext, whose policy says which conversions between texts, numbers and booleans
 * are allowed. Number readers first sort the value by kind through NumberOf, then check it against
 * the range of the field. A failure goes through ReadContext::Fail, which answers false, so a
 * reader can return its result directly. Parser exceptions end in TryParseJson, and ToData raises
 * them again as JsonError.
 */
#include "engine/Json.h"

#include <charconv>
#include <cmath>

#include "engine/Format.h"

namespace engine {

std::optional<std::string> JsonAsText(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::string:
            return value.get_ref<const std::string&>();
        case JsonValue::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case JsonValue::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case JsonValue::value_t::number_float:
            return ToString(value.get<double>());
        case JsonValue::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> JsonMemberText(const JsonValue& object, std::string_view key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(std::string(key));
    if (it == object.end()) return std::nullopt;
    return JsonAsText(*it);
}

bool TryParseJson(std::string_view text, JsonValue& out, std::string* error) {
    try {
        // The assignment runs only once the whole text has parsed, so an exception leaves the old
        // value in place.
        out = JsonValue::parse(text.begin(), text.end());
        return true;
    } catch (const JsonValue::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

JsonValue JsonMapper::ToData(std::string_view text) {
    JsonValue value;
    std::string error;
    if (!TryParseJson(text, value, &error)) throw JsonError(error);
    return value;
}

namespace json_detail {

// Reading goes on after a bad field, so later calls must not replace the first message. The path
// is taken from the steps pushed at this moment, so this has to run before the caller pops them.
bool ReadContext::Fail(std::string_view what) {
    if (!error_.empty()) return false;
    for (size_t i = 0; i < path_.size(); ++i) {
        const Step& step = path_[i];
        if (step.isIndex) {
            error_ += '[' + std::to_string(step.index) + ']';
        } else {
            // Keys are joined with dots and an index follows its key directly: the steps items, 2,
            // id give "items[2].id".
            if (i > 0) error_ += '.';
            error_ += step.key;
        }
    }
    // The path is empty when the top-level value itself is wrong; the message then stands without
    // a prefix.
    if (!error_.empty()) error_ += ": ";
    error_ += what;
    return false;
}

// A plain widening would show the float's rounding: 0.1f becomes 0.10000000149011612. Going
// through the shortest text "0.1" gives the double 0.1 instead. Infinities and NaN have no such
// text and are returned as they are.
double FloatToJsonNumber(float value) {
    if (!std::isfinite(value)) return value;
    // The shortest text of the float, read as a double, is written back as that same text.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double widened = value;
    if (ec == std::errc()) std::from_chars(buf, end, widened);
    return widened;
}

// The names carry their article because Mismatch puts them straight into a sentence, such as
// "expected an integer, got a text".
const char* TypeName(const JsonValue& j) {
    switch (j.type()) {
        case JsonValue::value_t::null:
            return "null";
        case JsonValue::value_t::boolean:
            return "a boolean";
        case JsonValue::value_t::string:
            return "a text";
        case JsonValue::value_t::array:
            return "an array";
        case JsonValue::value_t::object:
            return "an object";
        case JsonValue::value_t::number_float:
            return "a fractional number";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
            return "an integer";
        default:
            return "an unsupported value";
    }
}

namespace {

bool Mismatch(const char* expected, const JsonValue& j, ReadContext& ctx) {
    return ctx.Fail(std::string("expected ") + expected + ", got " + TypeName(j));
}

// A JSON number, or with the mapper's importers a text holding one, as a double and, when it is an
// integer, exactly as one.
struct NumberValue {
    // The kind tells which members count: Signed fills s and d, Unsigned fills u and d, Floating
    // fills d alone. The double is rounded for large integers, so integer readers use s or u when
    // they can.
    enum Kind { None, Signed, Unsigned, Floating } kind = None;
    int64_t s = 0;
    uint64_t u = 0;
    double d = 0;
};

NumberValue NumberOf(const JsonValue& j, const ReadContext& ctx) {
    NumberValue n;
    // This test has to come first, because is_number_integer is also true for unsigned values and
    // reading those above the int64_t maximum as signed would spoil them.
    if (j.is_number_unsigned()) {
        n.kind = NumberValue::Unsigned;
        n.u = j.get<uint64_t>();
        n.d = static_cast<double>(n.u);
    } else if (j.is_number_integer()) {
        n.kind = NumberValue::Signed;
        n.s = j.get<int64_t>();
        n.d = static_cast<double>(n.s);
    } else if (j.is_number_float()) {
        n.kind = NumberValue::Floating;
        n.d = j.get<double>();
    } else if (j.is_string() && ctx.policy().textToNumber) {
        const std::string& text = j.get_ref<const std::string&>();
        // Integers are tried before doubles so that a long one such as "9007199254740993" keeps
        // its last digit.
        if (TryParseInt64(text, n.s)) {
            n.kind = NumberValue::Signed;
            n.d = static_cast<double>(n.s);
        } else if (TryParseDouble(text, n.d)) {
            n.kind = NumberValue::Floating;
        } else {
            n.kind = NumberValue::None;
        }
    }
    return n;
}

// The largest int64_t, 2^63 - 1, has no exact double and would round up to 2^63, so range checks
// use this value as an excluded upper bound.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

// The policy is not consulted: a text or a number is refused for a bool field by both kinds of
// read.
bool ReadBool(const JsonValue& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return Mismatch("a boolean", j, ctx);
    out = j.get<bool>();
    return true;
}

// The caller passes the limits of the field's own type, so 300 for an int8_t field fails against
// 127 instead of being cut down. The result is stored only after the last check.
bool ReadSigned(const JsonValue& j, int64_t min, int64_t max, int64_t& out, ReadContext& ctx) {
    NumberValue n = NumberOf(j, ctx);
    int64_t value = 0;
    switch (n.kind) {
        case NumberValue::None:
            return Mismatch("an integer", j, ctx);
        case NumberValue::Signed:
            value = n.s;
            break;
        case NumberValue::Unsigned:
            // Compared as unsigned before the cast, since a value above 2^63 could turn negative
            // and pass the later check. This needs a max that is not negative.
            if (n.u > static_cast<uint64_t>(max)) return ctx.Fail("integer out of range");
            value = static_cast<int64_t>(n.u);
            break;
        case NumberValue::Floating:
            // 5.0 passes and 5.5 does not. NaN also stops here, as it differs from itself;
            // infinity passes and is caught by the range check.
            if (n.d != std::trunc(n.d)) return ctx.Fail("expected an integer, got a fractional number");
            // Converting a double outside the integer's range is undefined, so the check must come
            // before the cast.
            if (!(n.d >= -kTwoTo63 && n.d < kTwoTo63)) return ctx.Fail("integer out of range");
            value = static_cast<int64_t>(n.d);
            break;
    }
    if (value < min || value > max) return ctx.Fail("integer out of range");
    out = value;
    return true;
}

bool ReadUnsigned(const JsonValue& j, uint64_t max, uint64_t& out, ReadContext& ctx) {
    NumberValue n = NumberOf(j, ctx);
    uint64_t value = 0;
    switch (n.kind) {
        case NumberValue::None:
            return Mismatch("an integer", j, ctx);
        case NumberValue::Signed:
            if (n.s < 0) return ctx.Fail("integer out of range");
            value = static_cast<uint64_t>(n.s);
            break;
        case NumberValue::Unsigned:
            value = n.u;
            break;
        case NumberValue::Floating:
            if (n.d != std::trunc(n.d)) return ctx.Fail("expected an integer, got a fractional number");
            // The excluded upper bound is 2^64, for the same reason as in ReadSigned.
            if (!(n.d >= 0 && n.d < 2 * kTwoTo63)) return ctx.Fail("integer out of range");
            value = static_cast<uint64_t>(n.d);
            break;
    }
    if (value > max) return ctx.Fail("integer out of range");
    out = value;
    return true;
}

// Integers beyond 2^53 are accepted and may be rounded to the nearest double.
bool ReadDouble(const JsonValue& j, double& out, ReadContext& ctx) {
    NumberValue n = NumberOf(j, ctx);
    if (n.kind == NumberValue::None) return Mismatch("a number", j, ctx);
    out = n.d;
    return true;
}

bool ReadFloat(const JsonValue& j, float& out, ReadContext& ctx) {
    if (j.is_string() && ctx.policy().textToNumber) {
        // Straight from the text, so the float is the nearest one to what was written.
        if (TryParseFloat(j.get_ref<const std::string&>(), out)) return true;
        return ctx.Fail("text is not a number that fits a float");
    }
    NumberValue n = NumberOf(j, ctx);
    if (n.kind == NumberValue::None) return Mismatch("a number", j, ctx);
    // Halfway between the largest float and 2^128: from there on the float would be infinite.
    static const double kFloatLimit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    // A value slightly above the largest float, such as 3.4028235e38, still rounds down to it and
    // is accepted. Infinity and NaN skip this test and stay what they are.
    if (std::isfinite(n.d) && std::fabs(n.d) >= kFloatLimit) {
        return ctx.Fail("number out of float range");
    }
    out = static_cast<float>(n.d);
    return true;
}

bool ReadText(const JsonValue& j, std::string& out, ReadContext& ctx) {
    if (j.is_string()) {
        out = j.get_ref<const std::string&>();
        return true;
    }
    // Unsigned values go first, as in NumberOf. Fractional numbers have no branch here, so 1.5 is
    // refused for a text field under every policy.
    if (ctx.policy().integerToText && j.is_number_unsigned()) {
        out = std::to_string(j.get<uint64_t>());
        return true;
    }
    if (ctx.policy().integerToText && j.is_number_integer()) {
        out = std::to_string(j.get<int64_t>());
        return true;
    }
    if (ctx.policy().boolToText && j.is_boolean()) {
        out = j.get<bool>() ? "True" : "False";
        return true;
    }
    return Mismatch("a text", j, ctx);
}

std::string Dump(const JsonValue& j, bool pretty) {
    // An indent of -1 writes everything on one line. The replace handler matters because the
    // default one throws on invalid UTF-8.
    return j.dump(pretty ? 4 : -1, ' ', false, JsonValue::error_handler_t::replace);
}

}  // namespace json_detail

}  // namespace engine
