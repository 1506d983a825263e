/*
 * Converts values to text and text to numbers. ToString picks a path by kind, and a number that
 * needs rounding or layout becomes a `Number`, a digit string with a scale, so that rounding works
 * on decimal text and not on the binary value. ParseStandard then decides between the standard
 * letter layouts and a custom pattern. FormatList scans a composite pattern and calls ToString for
 * each well-formed item that has an argument. The parsers go the other way: trim, split off the
 * sign, check the grammar by hand, then let from_chars compute the value. RoundHalfEven stands
 * apart and works on the binary double.
 */
#include "engine/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// The smaller precisions hide binary noise, so 0.1f prints as 0.1. The round-trip ones, 9 and 17,
// are enough digits to tell any two floats or doubles apart.
constexpr int kFloatPrecision = 7;
constexpr int kFloatRoundTripPrecision = 9;
constexpr int kDoublePrecision = 15;
constexpr int kDoubleRoundTripPrecision = 17;
constexpr int kDefaultDecimals = 2;

// A decimal value: 0.d1d2d3... * 10^scale. No trailing zeros in digits; zero has no digits.
struct Number {
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 123.45 is "12345" with scale 3,
    // and 0.05 is "5" with scale -1.
    int scale = 0;
};

// The scale stays as it is because digits count from the left: 1200 goes from "1200" to "12", both
// with scale 4. Zero is brought to one form, without a sign.
void DropTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

Number FromInteger(bool negative, uint64_t magnitude) {
    Number n;
    if (magnitude == 0) return n;
    n.negative = negative;
    n.digits = std::to_string(magnitude);
    n.scale = static_cast<int>(n.digits.size());
    DropTrailingZeros(n);
    return n;
}

// The finite value correctly rounded to `precision` significant digits.
Number FromFloating(double value, int precision) {
    Number n;
    if (value == 0) return n;
    char buf[64];
    // One digit stands before the point in this notation, so precision - 1 decimals give
    // `precision` significant digits. The sign is left out here and taken from signbit below.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    const char* p = buf;
    // Relies on an 'e' being present. The text of NaN or infinity has none, which is why
    // FormatFloating answers those before it comes here.
    for (; *p != 'e'; ++p) {
        if (*p != '.') n.digits += *p;
    }
    // The printed exponent puts the point after the first digit, the scale puts it before, hence
    // the + 1: 2.25 prints as 2.25...e+00 and gets scale 1.
    n.scale = std::atoi(p + 1) + 1;
    n.negative = std::signbit(value);
    DropTrailingZeros(n);
    return n;
}

// Keeps the first `pos` digits, rounding half away from zero on the digit text.
void RoundNumber(Number& n, int pos) {
    // `pos` may be negative or past the end. Past the end nothing is rounded; a negative one means
    // the value lies wholly below the last kept place, and the result is zero.
    const int len = static_cast<int>(n.digits.size());
    int i = 0;
    while (i < pos && i < len) ++i;
    // Only the first dropped digit decides. With pos 0 this can still round up: 0.5 to no decimals
    // has digits "5" and scale 0, and becomes "1" with scale 1.
    if (i == pos && i < len && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // All kept digits were nines, so the carry makes a new leading digit. 9.99 to one
            // decimal is "999", scale 1, pos 2; it ends as "1" with scale 2, which is 10.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') --i;
    }
    n.digits.resize(i);
    // Clearing the sign here is what keeps a small negative value from printing as "-0.00".
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

// Positions outside the digits read as zero. This supplies the zeros after the point for a
// negative scale as well as the padding behind the last digit.
char DigitAt(const Number& n, int index) {
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[index] : '0';
}

void AppendExponent(std::string& out, int exponent) {
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    // Pads the exponent to at least two digits, as in E+05; longer ones such as E+100 stay whole.
    if (digits.size() < 2) out += '0';
    out += digits;
}

std::string FormatGeneral(Number n, int maxDigits) {
    RoundNumber(n, maxDigits);
    std::string out = n.negative ? "-" : "";
    int digPos = n.scale;
    bool scientific = false;
    // The scale is read after rounding, so a carry can tip the choice. 0.0001 has scale -3 and
    // stays plain, while 0.00001 has scale -4 and becomes 1E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t d = 0;
    if (digPos > 0) {
        do {
            // Once the digits run out, zeros fill up to the point: 1200 holds only "12" but must
            // print four places.
            out += d < n.digits.size() ? n.digits[d++] : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (d < n.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, d, std::string::npos);
    }
    // 1234567 with three digits keeps "123" and scale 7. The mantissa prints as 1.23 and the
    // exponent is 7 - 1, giving 1.23E+06.
    if (scientific) AppendExponent(out, n.scale - 1);
    return out;
}

void AppendGrouped(std::string& out, const std::string& intDigits) {
    const size_t count = intDigits.size();
    for (size_t i = 0; i < count; ++i) {
        out += intDigits[i];
        size_t left = count - 1 - i;
        // A comma follows a digit when the number of digits still to come is a multiple of three,
        // so 1234567 gets its first comma after the 1.
        if (left > 0 && left % 3 == 0) out += ',';
    }
}

// "F", "N" and the number part of "P".
std::string FormatFixed(Number n, int decimals, bool grouping) {
    // scale + decimals is the count of digits up to the last printed decimal. A carry may raise
    // n.scale, so the loops below must read it after this call.
    RoundNumber(n, n.scale + decimals);
    std::string intDigits;
    for (int i = 0; i < n.scale; ++i) intDigits += DigitAt(n, i);
    if (intDigits.empty()) intDigits = "0";
    std::string out = n.negative ? "-" : "";
    if (grouping) {
        AppendGrouped(out, intDigits);
    } else {
        out += intDigits;
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
    }
    return out;
}

std::string FormatPercent(Number n, int decimals) {
    // Moving the point two places multiplies by 100 without any binary arithmetic: 0.1234 with one
    // decimal gives "12.3 %". Zero keeps its scale of 0.
    if (!n.digits.empty()) n.scale += 2;
    return FormatFixed(std::move(n), decimals, true) + " %";
}

// Calls `each(c, literal)` for every character of the first section of a custom pattern; quoted
// and escaped characters come with literal = true.
template <class F>
void WalkCustom(std::string_view format, F&& each) {
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Reached only for a bare ';'. Quoted or escaped ones are consumed by the branches below
        // and do not end the section.
        if (c == ';') return;
        if (c == '\\') {
            if (i + 1 < format.size()) each(format[++i], true);
        } else if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            // An unclosed quote makes the rest of the pattern literal.
            if (end == std::string_view::npos) end = format.size();
            for (size_t k = i + 1; k < end; ++k) each(format[k], true);
            i = end;
        } else {
            each(c, false);
        }
    }
}

std::string FormatCustom(Number n, std::string_view format) {
    // The first pass only measures the pattern, since the digits must be rounded and padded before
    // the first one can be written. For "#,##0.0#" it finds 4 integer places with the first zero
    // at 3, and 2 fraction places with the last zero at 0.
    int intPlaces = 0, firstIntZero = -1, fracPlaces = 0, lastFracZero = -1, percents = 0;
    bool point = false, grouping = false, commaPending = false;
    WalkCustom(format, [&](char c, bool literal) {
        if (literal) return;
        if (c == '0' || c == '#') {
            if (point) {
                if (c == '0') lastFracZero = fracPlaces;
                ++fracPlaces;
            } else {
                if (c == '0' && firstIntZero < 0) firstIntZero = intPlaces;
                // A comma groups only when it stands between two integer places.
                if (commaPending) grouping = true;
                ++intPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            if (!point && intPlaces > 0) commaPending = true;
        } else if (c == '%') {
            ++percents;
        }
    });
    // Digits are forced from the first '0' up to the point and from the point to the last '0'.
    // "#,##0.0#" thus demands one integer digit and one decimal, and 1234.5 prints as 1,234.5.
    const size_t minInt = firstIntZero < 0 ? 0 : static_cast<size_t>(intPlaces - firstIntZero);
    const size_t minFrac = static_cast<size_t>(lastFracZero + 1);

    // Each unquoted '%' multiplies by 100. This must precede the rounding, which counts places
    // from the scaled point.
    if (!n.digits.empty()) n.scale += 2 * percents;
    RoundNumber(n, n.scale + fracPlaces);
    std::string intDigits;
    for (int i = 0; i < n.scale; ++i) intDigits += DigitAt(n, i);
    if (intDigits.size() < minInt) intDigits.insert(0, minInt - intDigits.size(), '0');
    std::string frac;
    for (int i = 0; i < fracPlaces; ++i) frac += DigitAt(n, n.scale + i);
    while (frac.size() > minFrac && frac.back() == '0') frac.pop_back();

    // The sign goes ahead of the whole pattern, literals included: -5 with "$0" gives "-$5".
    std::string out = n.negative ? "-" : "";
    const int count = static_cast<int>(intDigits.size());
    auto emitDigit = [&](int index) {
        out += intDigits[index];
        int left = count - 1 - index;
        if (grouping && left > 0 && left % 3 == 0) out += ',';
    };
    int intSeen = 0;
    size_t fracSeen = 0;
    bool intDone = false, pointSeen = false;
    // Serves patterns without an integer place, which still get the integer digits: at the point,
    // or at the very end if there is none.
    auto emitAllInt = [&] {
        if (intDone) return;
        for (int i = 0; i < count; ++i) emitDigit(i);
        intDone = true;
    };
    WalkCustom(format, [&](char c, bool literal) {
        if (literal) {
            out += c;
        } else if ((c == '0' || c == '#') && !pointSeen) {
            // The first place also takes the digits that have no place of their own. 1234 with "0"
            // writes 1, 2 and 3 here, then the 4 below.
            if (intSeen == 0) {
                for (int i = 0; i < count - intPlaces; ++i) emitDigit(i);
            }
            // Aligns digits and places on the right. With more places than digits the index starts
            // negative and those places stay blank: 5 with "##0" prints only at the third place.
            int index = intSeen + count - intPlaces;
            if (index >= 0) emitDigit(index);
            ++intSeen;
            intDone = intSeen == intPlaces;
        } else if (c == '0' || c == '#') {
            if (fracSeen < frac.size()) out += frac[fracSeen];
            ++fracSeen;
        } else if (c == '.') {
            if (pointSeen) return;
            pointSeen = true;
            if (intPlaces == 0) emitAllInt();
            // The point is dropped when trimming left no decimals, so 5 with "0.##" gives "5".
            if (!frac.empty()) out += '.';
        } else if (c != ',') {
            out += c;
        }
    });
    if (intPlaces == 0) emitAllInt();
    return out;
}

// "" or a letter followed by at most two digits; `digits` is -1 when none are given.
bool ParseStandard(std::string_view format, char& letter, int& digits) {
    if (format.empty()) {
        letter = 'G';
        digits = -1;
        return true;
    }
    char c = format[0];
    // Whatever fails here is handled as a custom pattern by the callers. `letter` is set only on
    // success, so it must not be read after false.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || format.size() > 3) return false;
    digits = -1;
    if (format.size() > 1) {
        digits = 0;
        for (char d : format.substr(1)) {
            if (d < '0' || d > '9') return false;
            digits = digits * 10 + (d - '0');
        }
    }
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case, so "n0" and "N0" act
    // alike.
    letter = static_cast<char>(c & ~0x20);
    return true;
}

// Sign and magnitude come apart so that the most negative 64-bit value and the full unsigned range
// both fit.
std::string FormatInteger(bool negative, uint64_t magnitude, std::string_view format) {
    char letter;
    int digits;
    if (!ParseStandard(format, letter, digits)) return FormatCustom(FromInteger(negative, magnitude), format);
    switch (letter) {
        case 'D': {
            std::string text = std::to_string(magnitude);
            // The width counts digits only, not the sign: -42 with "D5" gives "-00042".
            if (digits > 0 && text.size() < static_cast<size_t>(digits))
                text.insert(0, digits - text.size(), '0');
            return negative ? "-" + text : text;
        }
        case 'F':
            return FormatFixed(FromInteger(negative, magnitude), digits < 0 ? kDefaultDecimals : digits,
                               false);
        case 'N':
            return FormatFixed(FromInteger(negative, magnitude), digits < 0 ? kDefaultDecimals : digits,
                               true);
        case 'P':
            return FormatPercent(FromInteger(negative, magnitude), digits < 0 ? kDefaultDecimals : digits);
        default:
            // Plain "G", "G0" and letters without a case here print every digit. "G3" rounds, so
            // 12345 becomes 1.23E+04.
            if (letter == 'G' && digits > 0) return FormatGeneral(FromInteger(negative, magnitude), digits);
            return negative ? "-" + std::to_string(magnitude) : std::to_string(magnitude);
    }
}

bool RoundTrips(double value, bool isFloat, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    // A float must be read back as a float. Parsed as a double, the short text of 0.1f would
    // differ from the widened value, and the test would fail.
    if (isFloat) {
        float back = 0;
        std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
        return back == static_cast<float>(value);
    }
    double back = 0;
    // The error code can be ignored: out of range leaves `back` at 0. The largest double, rounded
    // up to 15 digits, ends there, compares unequal and gets 17 digits.
    std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
    return back == value;
}

std::string FormatFloating(double value, bool isFloat, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const int precision = isFloat ? kFloatPrecision : kDoublePrecision;
    const int roundTrip = isFloat ? kFloatRoundTripPrecision : kDoubleRoundTripPrecision;
    char letter;
    int digits;
    if (!ParseStandard(format, letter, digits)) return FormatCustom(FromFloating(value, precision), format);
    switch (letter) {
        case 'F':
            return FormatFixed(FromFloating(value, precision), digits < 0 ? kDefaultDecimals : digits, false);
        case 'N':
            return FormatFixed(FromFloating(value, precision), digits < 0 ? kDefaultDecimals : digits, true);
        case 'P':
            return FormatPercent(FromFloating(value, precision), digits < 0 ? kDefaultDecimals : digits);
        case 'R': {
            // Uses the short precision if it reads back to the same value and the longer one
            // otherwise.
            int p = RoundTrips(value, isFloat, precision) ? precision : roundTrip;
            return FormatGeneral(FromFloating(value, p), p);
        }
        default: {
            // Asking "G" for more digits than the normal precision takes the value at round-trip
            // precision. Fewer digits round the already shortened text a second time, in
            // FormatGeneral.
            int p = letter == 'G' && digits > precision ? roundTrip : precision;
            int maxDigits = letter == 'G' && digits > 0 ? digits : p;
            return FormatGeneral(FromFloating(value, p), maxDigits);
        }
    }
}

size_t CodePoints(std::string_view text) {
    size_t count = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter
    // counts once.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Splits an optional sign off `text`; answers false when nothing follows it.
bool TakeSign(std::string_view& text, bool& negative) {
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return !text.empty();
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& result) {
    // Set before any check, so every failing return leaves 0 behind.
    result = 0;
    text = TrimWhite(text);
    bool negative;
    if (!TakeSign(text, negative) || !AllDigits(text)) return false;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The negative side reaches one further: for 32 bits, 2147483648 is accepted only with a minus
    // sign.
    const uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1
                                    : static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > limit) return false;
    // Negates in unsigned arithmetic, where the lowest value of T cannot overflow.
    result = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

template <class T>
bool ParseFloating(std::string_view text, T& result) {
    result = 0;
    text = TrimWhite(text);
    bool negative;
    if (!TakeSign(text, negative)) return false;
    // digits [. digits] [e [sign] digits], with at least one mantissa digit.
    size_t i = 0, mantissaDigits = 0;
    // Counts like Number::scale: 123.4 gives 3 and 0.001 gives -2. It is needed only to tell
    // overflow from underflow later.
    int leadingExponent = 0;  // decimal exponent of the first non-zero digit, roughly
    bool seenNonZero = false, inFraction = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
            if (c != '0' && !seenNonZero) seenNonZero = true;
            if (seenNonZero && !inFraction) ++leadingExponent;
            if (!seenNonZero && inFraction) --leadingExponent;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    // The scan checks the grammar itself because from_chars would also take words such as "inf"
    // and "nan".
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return false;
        std::string_view rest = text.substr(i + 1);
        bool expNegative;
        if (!TakeSign(rest, expNegative) || !AllDigits(rest)) return false;
        for (char c : rest) {
            // Stops growing at six digits, so a very long exponent cannot overflow, yet its size
            // still shows the direction. The remaining digits are skipped.
            if (exponent < 100000) exponent = exponent * 10 + (c - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    T value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike. For a double, 1e400 gives 1 + 400 > 0
        // and fails, while 1e-400 gives 1 - 400 and succeeds as 0.
        if (seenNonZero && leadingExponent + exponent > 0) return false;
        value = 0;  // underflow
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    result = negative ? -value : value;
    return true;
}

}  // namespace

std::string ToString(const FormatArg& value, std::string_view format) {
    switch (value.kind()) {
        case FormatArg::Kind::Text:
            return std::string(value.AsText());
        case FormatArg::Kind::Bool:
            return value.AsBool() ? "True" : "False";
        case FormatArg::Kind::Int: {
            int64_t v = value.AsInt();
            // Subtracting in unsigned arithmetic gives the right magnitude even for the lowest
            // int64_t, whose plain negation would overflow.
            uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            return FormatInteger(v < 0, magnitude, format);
        }
        case FormatArg::Kind::UInt:
            return FormatInteger(false, value.AsUInt(), format);
        case FormatArg::Kind::Float:
            // Widening to double is exact; the flag keeps the float digit counts.
            return FormatFloating(value.AsFloat(), true, format);
        case FormatArg::Kind::Double:
            return FormatFloating(value.AsDouble(), false, format);
    }
    return {};
}

std::string FormatList(std::string_view pattern, const FormatArg* args, size_t count) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            out += '}';
            // A lone '}' is copied as it is, and a pair yields one.
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        size_t j = i + 1;
        auto skipSpaces = [&] {
            while (j < pattern.size() && pattern[j] == ' ') ++j;
        };
        auto readNumber = [&](long& number) {
            size_t start = j;
            number = 0;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                // Caps the value to prevent overflow but still consumes all digits, so an
                // oversized index simply finds no argument.
                if (number < 1000000) number = number * 10 + (pattern[j] - '0');
                ++j;
            }
            return j > start;
        };
        long index = 0, alignment = 0;
        bool ok = readNumber(index);
        skipSpaces();
        if (ok && j < pattern.size() && pattern[j] == ',') {
            ++j;
            skipSpaces();
            bool left = j < pattern.size() && pattern[j] == '-';
            if (left) ++j;
            ok = readNumber(alignment);
            if (left) alignment = -alignment;
            skipSpaces();
        }
        std::string_view format;
        if (ok && j < pattern.size() && pattern[j] == ':') {
            // The format runs to the first '}', quoted or not, so it cannot contain one.
            size_t end = pattern.find('}', j + 1);
            if (end == std::string_view::npos) end = pattern.size();
            format = pattern.substr(j + 1, end - j - 1);
            j = end;
        }
        ok = ok && j < pattern.size() && pattern[j] == '}';
        if (!ok) {
            // Only the brace is copied and scanning resumes right behind it, so later valid items
            // in the pattern are still replaced.
            out += '{';
            ++i;
            continue;
        }
        // Also covers an empty list: with count 0, `args` may be null and is not touched.
        if (static_cast<size_t>(index) >= count) {
            out.append(pattern.substr(i, j + 1 - i));
        } else {
            std::string text = ToString(args[index], format);
            size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            size_t length = CodePoints(text);
            // A positive alignment pads on the left, a negative one on the right: 42 gives "   42"
            // for {0,5} and "42   " for {0,-5}. Longer text is never cut.
            if (length < width && alignment > 0) out.append(width - length, ' ');
            out += text;
            if (length < width && alignment < 0) out.append(width - length, ' ');
        }
        i = j + 1;
    }
    return out;
}

double RoundHalfEven(double value, int decimals) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // The clamp also keeps the index inside the table.
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    // Doubles this large have no fraction left to round. Written as a negated comparison, the test
    // returns NaN and infinities unchanged too.
    if (!(std::fabs(value) < 1e16)) return value;
    const double power = kPowers[decimals];
    // nearbyint rounds half to even in the default rounding mode.
    return std::nearbyint(value * power) / power;
}

// The scaling happens in double, so ties are decided on that product before the result is
// narrowed.
float RoundHalfEven(float value, int decimals) {
    return static_cast<float>(RoundHalfEven(static_cast<double>(value), decimals));
}

// The type of `result` selects the accepted range in this and the next three functions:
// "2147483648" fails here but parses as 64 bits, and "1e39" fails as a float but parses as a
// double.
bool TryParseInt(std::string_view text, int32_t& result) {
    return ParseInteger(text, result);
}
bool TryParseInt64(std::string_view text, int64_t& result) {
    return ParseInteger(text, result);
}
bool TryParseFloat(std::string_view text, float& result) {
    return ParseFloating(text, result);
}
bool TryParseDouble(std::string_view text, double& result) {
    return ParseFloating(text, result);
}

}  // namespace engine
