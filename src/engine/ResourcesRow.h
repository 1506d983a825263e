#pragma once
// A row of a resource table read by a quick reader for the plain rows the tables hold (ASCII strings
// without escapes, numbers, literals, arrays and objects of distinct keys) into a light document: nodes in
// one reused pool, strings viewed in the row's text, nothing allocated per node. The JSON library builds a
// document of its own through a general lexer, at some 230 instructions a byte, and frees it node by node:
// reading the sprite table that way was a sixth of a short run.
//
// A number keeps the type the library gives it (an unsigned integer without a minus, a signed one with
// it, a double with a fraction or an exponent, or when an integer is too large for its type), so a value
// read from either document is the same to the bit.
//
// Read gives false when the text is outside the quick reader's reach (an escape, a byte past ASCII, a
// repeated key, a number out of a double's range, deep nesting) or is not JSON at all: the caller then
// parses it with the library, which gives the same values or the same error as ever.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace engine {

class PlainReader;

class PlainValue {
public:
    enum class Kind : uint8_t { Null, Boolean, Unsigned, Signed, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Boolean; }
    bool is_number() const {
        return kind_ == Kind::Unsigned || kind_ == Kind::Signed || kind_ == Kind::Float;
    }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }

    // Arrays and objects: their items (an object's are its members' values, in the text's order).
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const PlainValue& operator[](size_t i) const { return items_[i]; }
    const PlainValue* begin() const { return items_; }
    const PlainValue* end() const { return items_ + count_; }
    // An object's member of that key, or null (also for anything but an object).
    const PlainValue* Member(std::string_view key) const;
    // The key of a member of an object.
    std::string_view key() const { return key_; }

    // Converted as the library converts its numbers.
    float AsFloat() const;
    double AsDouble() const {
        return kind_ == Kind::Float    ? d_
               : kind_ == Kind::Signed ? static_cast<double>(i_)
                                       : static_cast<double>(u_);
    }
    uint64_t AsUnsigned() const { return u_; }
    int64_t AsSigned() const { return i_; }
    bool AsBool() const { return b_; }
    std::string_view AsText() const { return text_; }

private:
    friend class PlainDocument;
    friend class PlainReader;
    Kind kind_ = Kind::Null;
    bool b_ = false;
    uint32_t count_ = 0;
    uint32_t first_ = 0;  // while reading: the index of the first item in the pool
    const PlainValue* items_ = nullptr;
    uint64_t u_ = 0;
    int64_t i_ = 0;
    double d_ = 0;
    std::string_view text_;
    std::string_view key_;
};

// One document at a time; reading the next reuses the pool. The values view the text read, which must
// outlive them.
class PlainDocument {
public:
    bool Read(std::string_view text);
    const PlainValue& root() const { return pool_.back(); }

private:
    std::vector<PlainValue> pool_;   // every container's items lie together; the root is last
    std::vector<PlainValue> stack_;  // items of the containers still open
};

// The reads the library's document and the quick reader's name differently, for code written once for both.
namespace rows {
inline float AsFloat(const JsonValue& v) {
    return v.get<float>();
}
inline float AsFloat(const PlainValue& v) {
    return v.AsFloat();
}
inline std::string_view AsText(const JsonValue& v) {
    return v.get_ref<const std::string&>();
}
inline std::string_view AsText(const PlainValue& v) {
    return v.AsText();
}
inline bool AsBool(const JsonValue& v) {
    return v.get<bool>();
}
inline bool AsBool(const PlainValue& v) {
    return v.AsBool();
}
inline const JsonValue* Member(const JsonValue& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}
inline const PlainValue* Member(const PlainValue& o, const char* key) {
    return o.Member(key);
}
}  // namespace rows

}  // namespace engine
