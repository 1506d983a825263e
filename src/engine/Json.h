#pragma once
// JSON layer for records (plain structs), local record files, server answers and resource answers.
//
// A record declares its fields once, after the struct and in the struct's namespace:
//
//     struct NetBaseData { std::string code = "200"; std::string success = "true"; };
//     JSON_RECORD(NetBaseData, code, success)
//     struct LoginCondom : NetBaseData { LoginData data; };
//     JSON_RECORD_DERIVED(LoginCondom, NetBaseData, data)
//
// A derived struct without its own declaration is read and written as its base.
// Field types: bool, integers, enums (as their number), float, double, std::string, records,
// std::vector<T>, std::optional<T>, std::shared_ptr<T>, std::map<std::string, T> and JsonValue.
//
// Writing: keys in declaration order (base fields first); unset optional/shared_ptr as null; empty
// vectors as []; floats in the shortest text that reads back to the same float; texts escaped, UTF-8
// kept as is (invalid UTF-8 bytes become U+FFFD).
//
// Reading: missing and unknown keys are skipped, so missing fields keep the record's defaults; null
// clears an optional/shared_ptr and leaves any other field as it was. Any JSON number goes into a
// number field when the value fits the field exactly (5.0 into an int, not 5.5). A value that does not
// convert leaves its field as it was, the rest of the record is still read and the read reports
// failure. The two readers differ only in their conversion policy:
//  - JsonUtility (the engine utility): no conversion between texts, numbers and bools.
//  - JsonMapper (the object mapper, with its registered importers): a JSON integer into a text field
//    gives its decimal text, a JSON boolean gives "True" or "False", and a text holding a number
//    (as TryParseInt64/TryParseDouble accept it) goes into a number field.
// At the top level the text must be one JSON value (a record needs an object; null reads as nothing).
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using JsonValue = nlohmann::ordered_json;

// Thrown by the throwing readers: malformed text, or a value that did not convert.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which text/number/bool conversions a read applies (see the header comment).
struct JsonReadPolicy {
    bool integerToText = false;  // 123 -> "123"
    bool boolToText = false;     // true -> "True", false -> "False"
    bool textToNumber = false;   // "12" -> 12, "1.5" -> 1.5f

    static JsonReadPolicy Utility() { return {}; }
    static JsonReadPolicy Mapper() { return {true, true, true}; }
};

// Text of a scalar JSON value whatever its type: strings as they are, integers in decimal, other
// numbers as ToString(double), booleans "True"/"False". Null, arrays and objects give nullopt.
std::optional<std::string> JsonAsText(const JsonValue& value);
// The same for member `key` of an object; nullopt when `object` is not an object or lacks the key.
std::optional<std::string> JsonMemberText(const JsonValue& object, std::string_view key);

// Parses one JSON document. On malformed text answers false, leaves `out` as it was and, when
// `error` is given, sets it to the parser's message.
bool TryParseJson(std::string_view text, JsonValue& out, std::string* error = nullptr);

namespace json_detail {

// Where a read is and what went wrong first, for error messages such as "data.items[2].id: ...".
class ReadContext {
public:
    explicit ReadContext(JsonReadPolicy policy) : policy_(policy) {}
    const JsonReadPolicy& policy() const { return policy_; }
    void PushKey(std::string_view key) { path_.push_back({key, 0, false}); }
    void PushIndex(size_t index) { path_.push_back({{}, index, true}); }
    void Pop() { path_.pop_back(); }
    bool Fail(std::string_view what);  // records the first failure with its path; answers false
    const std::string& error() const { return error_; }

private:
    struct Step {
        std::string_view key;
        size_t index;
        bool isIndex;
    };
    JsonReadPolicy policy_;
    std::vector<Step> path_;
    std::string error_;
};

double FloatToJsonNumber(float value);
const char* TypeName(const JsonValue& j);
bool ReadBool(const JsonValue& j, bool& out, ReadContext& ctx);
bool ReadSigned(const JsonValue& j, int64_t min, int64_t max, int64_t& out, ReadContext& ctx);
bool ReadUnsigned(const JsonValue& j, uint64_t max, uint64_t& out, ReadContext& ctx);
bool ReadFloat(const JsonValue& j, float& out, ReadContext& ctx);
bool ReadDouble(const JsonValue& j, double& out, ReadContext& ctx);
bool ReadText(const JsonValue& j, std::string& out, ReadContext& ctx);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

// Records are found through the functions that JSON_RECORD defines next to them.
template <class T>
concept Record = requires(JsonValue& j, const T& cv, T& v, ReadContext& ctx) {
    EngineJsonWriteFields(j, cv);
    { EngineJsonReadFields(std::as_const(j), v, ctx) } -> std::same_as<bool>;
};

// Scalars keep their old value on failure; structured values keep what did convert.
template <class T>
constexpr bool kPartialRead =
    Record<T> || IsVector<T>::value || IsTextMap<T>::value || IsOptional<T>::value || IsSharedPtr<T>::value;

template <class T>
void Write(JsonValue& j, const T& v) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        j = v;
    } else if constexpr (std::is_same_v<T, bool>) {
        j = v;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            j = static_cast<int64_t>(v);
        } else {
            j = static_cast<uint64_t>(v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        j = FloatToJsonNumber(v);
    } else if constexpr (std::is_same_v<T, double>) {
        j = v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (v) {
            Write(j, *v);
        } else {
            j = nullptr;
        }
    } else if constexpr (IsVector<T>::value) {
        j = JsonValue::array();
        for (const auto& item : v) {
            JsonValue element;
            Write(element, item);
            j.push_back(std::move(element));
        }
    } else if constexpr (IsTextMap<T>::value) {
        j = JsonValue::object();
        for (const auto& [key, item] : v) Write(j[key], item);
    } else if constexpr (Record<T>) {
        j = JsonValue::object();
        EngineJsonWriteFields(j, v);
    } else {
        static_assert(sizeof(T) == 0, "type is not a JSON field type; declare it with JSON_RECORD");
    }
}

template <class T>
bool Read(const JsonValue& j, T& v, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, JsonValue>) {
        v = j;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        using Item = typename T::value_type;
        Item item = v ? *v : Item{};
        bool ok = Read(j, item, ctx);
        if (ok || kPartialRead<Item>) v = std::move(item);
        return ok;
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.is_null()) {
            v.reset();
            return true;
        }
        // A fresh object: the old one may be shared with other owners.
        using Item = typename T::element_type;
        Item item = v ? *v : Item{};
        bool ok = Read(j, item, ctx);
        if (ok || kPartialRead<Item>) v = std::make_shared<Item>(std::move(item));
        return ok;
    } else {
        if (j.is_null()) return true;
        if constexpr (std::is_same_v<T, bool>) {
            return ReadBool(j, v, ctx);
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
            using I = typename U::type;
            if constexpr (std::is_signed_v<I>) {
                int64_t value = 0;
                if (!ReadSigned(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), value, ctx))
                    return false;
                v = static_cast<T>(value);
            } else {
                uint64_t value = 0;
                if (!ReadUnsigned(j, std::numeric_limits<I>::max(), value, ctx)) return false;
                v = static_cast<T>(value);
            }
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadFloat(j, v, ctx);
        } else if constexpr (std::is_same_v<T, double>) {
            return ReadDouble(j, v, ctx);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ReadText(j, v, ctx);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return ctx.Fail(std::string("expected an array, got ") + TypeName(j));
            T items;
            items.reserve(j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                ctx.PushIndex(i);
                ok = Read(j[i], items.emplace_back(), ctx) && ok;
                ctx.Pop();
            }
            v = std::move(items);
            return ok;
        } else if constexpr (IsTextMap<T>::value) {
            if (!j.is_object()) return ctx.Fail(std::string("expected an object, got ") + TypeName(j));
            T items;
            bool ok = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                ctx.PushKey(it.key());
                ok = Read(it.value(), items[it.key()], ctx) && ok;
                ctx.Pop();
            }
            v = std::move(items);
            return ok;
        } else if constexpr (Record<T>) {
            if (!j.is_object()) return ctx.Fail(std::string("expected an object, got ") + TypeName(j));
            return EngineJsonReadFields(j, v, ctx);
        } else {
            static_assert(sizeof(T) == 0, "type is not a JSON field type; declare it with JSON_RECORD");
        }
    }
}

template <class T>
void WriteField(JsonValue& j, const char* name, const T& v) {
    Write(j[name], v);
}

template <class T>
bool ReadField(const JsonValue& j, const char* name, T& v, ReadContext& ctx) {
    auto it = j.find(name);
    if (it == j.end()) return true;
    ctx.PushKey(name);
    bool ok = Read(*it, v, ctx);
    ctx.Pop();
    return ok;
}

template <class T>
bool ReadTop(std::string_view text, T& out, JsonReadPolicy policy, std::string* error) {
    JsonValue j;
    if (!TryParseJson(text, j, error)) return false;
    if (j.is_null() && !IsOptional<T>::value && !IsSharedPtr<T>::value && !std::is_same_v<T, JsonValue>) {
        if (error) *error = "the JSON text holds null";
        return false;
    }
    ReadContext ctx(policy);
    if (Read(j, out, ctx)) return true;
    if (error) *error = ctx.error();
    return false;
}

std::string Dump(const JsonValue& j, bool pretty);

}  // namespace json_detail

// Converts a value to and from a JsonValue tree (for records kept inside dynamic values).
template <class T>
JsonValue ToJsonValue(const T& value) {
    JsonValue j;
    json_detail::Write(j, value);
    return j;
}
template <class T>
bool TryFromJsonValue(const JsonValue& j, T& out, JsonReadPolicy policy, std::string* error = nullptr) {
    json_detail::ReadContext ctx(policy);
    if (json_detail::Read(j, out, ctx)) return true;
    if (error) *error = ctx.error();
    return false;
}

// The engine's JSON utility.
class JsonUtility {
public:
    // Compact text, or indented by 4 spaces with `pretty`.
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        return json_detail::Dump(ToJsonValue(value), pretty);
    }
    // Reads into `out` (fields absent from the text keep their values). On malformed text answers
    // false and leaves `out` untouched; on a value that does not convert answers false with the rest
    // read. `error`, when given, receives the first problem.
    template <class T>
    static bool TryFromJson(std::string_view text, T& out, std::string* error = nullptr) {
        return json_detail::ReadTop(text, out, JsonReadPolicy::Utility(), error);
    }
    // A default-made T read from the text; throws JsonError where TryFromJson answers false.
    template <class T>
    static T FromJson(std::string_view text) {
        T out{};
        std::string error;
        if (!TryFromJson(text, out, &error)) throw JsonError(error);
        return out;
    }
};

// The object mapper, with its registered importers (see the header comment).
class JsonMapper {
public:
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        return JsonUtility::ToJson(value, pretty);
    }
    template <class T>
    static bool TryToObject(std::string_view text, T& out, std::string* error = nullptr) {
        return json_detail::ReadTop(text, out, JsonReadPolicy::Mapper(), error);
    }
    template <class T>
    static T ToObject(std::string_view text) {
        T out{};
        std::string error;
        if (!TryToObject(text, out, &error)) throw JsonError(error);
        return out;
    }
    // Dynamic value of a JSON text; throws JsonError on malformed text.
    static JsonValue ToData(std::string_view text);
    static bool TryToData(std::string_view text, JsonValue& out, std::string* error = nullptr) {
        return TryParseJson(text, out, error);
    }
};

}  // namespace engine

// Field list expansion (up to several hundred fields).
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND3(...) ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND2(...) ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND1(...) ENGINE_JSON_EXPAND0(ENGINE_JSON_EXPAND0(ENGINE_JSON_EXPAND0(__VA_ARGS__)))
#define ENGINE_JSON_EXPAND0(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP

#define ENGINE_JSON_WRITE_FIELD(field) ::engine::json_detail::WriteField(j, #field, v.field);
#define ENGINE_JSON_READ_FIELD(field) ok = ::engine::json_detail::ReadField(j, #field, v.field, ctx) && ok;

// Declares the JSON fields of a record, in order. Place it after the struct, in the struct's namespace.
#define JSON_RECORD(Type, ...)                                                                   \
    [[maybe_unused]] inline void EngineJsonWriteFields(::engine::JsonValue& j, const Type& v) {  \
        (void)j;                                                                                 \
        (void)v;                                                                                 \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__)                               \
    }                                                                                            \
    [[maybe_unused]] inline bool EngineJsonReadFields(const ::engine::JsonValue& j, Type& v,     \
                                                      ::engine::json_detail::ReadContext& ctx) { \
        (void)j;                                                                                 \
        (void)v;                                                                                 \
        (void)ctx;                                                                               \
        bool ok = true;                                                                          \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_FIELD, __VA_ARGS__)                                \
        return ok;                                                                               \
    }

// A record that extends a declared base record: the base's fields come first.
#define JSON_RECORD_DERIVED(Type, Base, ...)                                                     \
    [[maybe_unused]] inline void EngineJsonWriteFields(::engine::JsonValue& j, const Type& v) {  \
        EngineJsonWriteFields(j, static_cast<const Base&>(v));                                   \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__)                               \
    }                                                                                            \
    [[maybe_unused]] inline bool EngineJsonReadFields(const ::engine::JsonValue& j, Type& v,     \
                                                      ::engine::json_detail::ReadContext& ctx) { \
        (void)ctx;                                                                               \
        bool ok = EngineJsonReadFields(j, static_cast<Base&>(v), ctx);                           \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_FIELD, __VA_ARGS__)                                \
        return ok;                                                                               \
    }
