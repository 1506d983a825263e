#include "engine/ResourcesRow.h"

#include <charconv>
#include <utility>

namespace engine {

float PlainValue::AsFloat() const {
    switch (kind_) {
        case Kind::Float:
            return static_cast<float>(d_);
        case Kind::Signed:
            return static_cast<float>(i_);
        case Kind::Unsigned:
            return static_cast<float>(u_);
        default:
            return 0.0f;
    }
}

const PlainValue* PlainValue::Member(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const PlainValue& member : *this)
        if (member.key_ == key) return &member;
    return nullptr;
}

class PlainReader {
public:
    PlainReader(std::string_view text, std::vector<PlainValue>& pool, std::vector<PlainValue>& stack)
        : p_(text.data()), end_(text.data() + text.size()), pool_(pool), stack_(stack) {}

    bool Document() {
        PlainValue root;
        if (!Value(root, 0)) return false;
        Space();
        if (p_ != end_) return false;
        pool_.push_back(root);
        return true;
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
    bool Number(PlainValue& out) {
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
            if (minus && std::from_chars(start, p_, out.i_).ec == std::errc()) {
                out.kind_ = PlainValue::Kind::Signed;
                return true;
            }
            if (!minus && std::from_chars(start, p_, out.u_).ec == std::errc()) {
                out.kind_ = PlainValue::Kind::Unsigned;
                return true;
            }
        }
        // Correctly rounded, as the library's strtod; a value out of range is left to the library.
        const auto [at, ec] = std::from_chars(start, p_, out.d_);
        if (ec != std::errc() || at != p_) return false;
        out.kind_ = PlainValue::Kind::Float;
        return true;
    }

    bool Value(PlainValue& out, int depth) {
        Space();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return Container(out, depth + 1, true);
            case '[':
                return Container(out, depth + 1, false);
            case '"':
                out.kind_ = PlainValue::Kind::String;
                return String(out.text_);
            case 't':
                out.kind_ = PlainValue::Kind::Boolean;
                out.b_ = true;
                return Word("true");
            case 'f':
                out.kind_ = PlainValue::Kind::Boolean;
                out.b_ = false;
                return Word("false");
            case 'n':
                out.kind_ = PlainValue::Kind::Null;
                return Word("null");
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return Number(out);
                return false;
        }
    }

    // The items are read onto the stack (a nested container's own items go to the pool as it closes),
    // then moved to the pool together.
    bool Container(PlainValue& out, int depth, bool object) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out.kind_ = object ? PlainValue::Kind::Object : PlainValue::Kind::Array;
        const char close = object ? '}' : ']';
        const size_t base = stack_.size();
        Space();
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            std::string_view key;
            if (object) {
                Space();
                if (p_ == end_ || *p_ != '"' || !String(key)) return false;
                Space();
                if (p_ == end_ || *p_ != ':') return false;
                ++p_;
                // A repeated key: the library keeps its first place and its last value; left to it.
                for (size_t i = base; i < stack_.size(); ++i)
                    if (stack_[i].key_ == key) return false;
            }
            PlainValue item;
            if (!Value(item, depth)) return false;
            item.key_ = key;
            stack_.push_back(item);
            Space();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != close) return false;
            ++p_;
            break;
        }
        out.first_ = static_cast<uint32_t>(pool_.size());
        out.count_ = static_cast<uint32_t>(stack_.size() - base);
        pool_.insert(pool_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
        stack_.resize(base);
        return true;
    }

    const char* p_;
    const char* end_;
    std::vector<PlainValue>& pool_;
    std::vector<PlainValue>& stack_;
};

bool PlainDocument::Read(std::string_view text) {
    pool_.clear();
    stack_.clear();
    if (!PlainReader(text, pool_, stack_).Document()) {
        pool_.clear();
        pool_.emplace_back();
        return false;
    }
    // The pool is whole: items are found by address from now on.
    for (PlainValue& v : pool_)
        if (v.count_ > 0) v.items_ = pool_.data() + v.first_;
    return true;
}

}  // namespace engine
