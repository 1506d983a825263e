/*
 * Pins down number formatting, rounding and parsing with tables of inputs and expected results.
 * Format and ToString work on decimal digits, 15 for a double and 7 for a float by default, and
 * fixed formats round ties away from zero on that text. RoundHalfEven instead works on the scaled
 * binary value and sends ties to the even neighbour. The parsers return a bool and set the output
 * to zero when they refuse the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Format.h"

using namespace engine;

namespace {

// The argument keeps its own type, so 2.25f and 2.25 in one table take the float and the double
// path.
struct FormatCase {
    const char* pattern;
    FormatArg arg;
    const char* expected;
};

void ExpectCases(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        // The pattern is printed because a failure is reported at this shared line, not at the
        // table row.
        EXPECT_EQ(Format(c.pattern, c.arg), c.expected) << "pattern " << c.pattern;
    }
}

}  // namespace

TEST(Format, StandardIntegerFormats) {
    // The digits in D2 are a minimum and do not count the sign: -5 gives "-05" and 123 stays
    // whole. The smallest int64_t is listed because its magnitude, 9223372036854775808, does not
    // fit the type, so it cannot simply be negated.
    ExpectCases({
        {"{0:N0}", 12000, "12,000"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N0}", 999, "999"},
        {"{0:N}", 1234, "1,234.00"},
        {"{0:D2}", 5, "05"},
        {"{0:D2}", 123, "123"},
        {"{0:D2}", -5, "-05"},
        {"{0:D}", -7, "-7"},
        {"{0:d3}", uint8_t{9}, "009"},
        {"{0:F2}", 5, "5.00"},
        {"{0:P0}", 1, "100 %"},
        {"{0}", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
        {"{0:N0}", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"{0:G2}", 1234, "1.2E+03"},
    });
}

TEST(Format, FixedAndNumberRoundHalfAwayOnTheShortDecimalText) {
    // Grouping has to follow rounding: 999.96 with one decimal carries over to 1000.0 and only
    // then needs its comma. Percent formats multiply by 100 first, so 0.256 gives 25.6. NaN and
    // the infinities ignore the requested decimals.
    ExpectCases({
        // 2.25 is exact in binary; the tie goes away from zero, unlike printf's half-even.
        {"{0:F1}", 2.25f, "2.3"},
        {"{0:F1}", 2.25, "2.3"},
        {"{0:F1}", -2.25, "-2.3"},
        {"{0:F2}", 0.125, "0.13"},
        // 9999.98f is 9999.98046875; its 7 digits are 9999.980.
        {"{0:F2}", 9999.98046875f, "9999.98"},
        {"{0:N2}", 9999.98f, "9,999.98"},
        // 1.005 is a little below 1.005 in binary, but its 15 digits are 1.00500000000000.
        {"{0:F2}", 1.005, "1.01"},
        {"{0:N1}", 1234.56, "1,234.6"},
        {"{0:N1}", 999.96, "1,000.0"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F}", 3.14159, "3.14"},
        {"{0:F2} cm", 1.5, "1.50 cm"},
        {"{0:F3}", 0.0001, "0.000"},
        // A value that rounds to zero shows no minus sign.
        {"{0:F2}", -0.001, "0.00"},
        {"{0:N0}", -0.4f, "0"},
        {"{0:P1}", 0.256, "25.6 %"},
        {"{0:P}", -0.5f, "-50.00 %"},
        {"{0:F2}", std::nan(""), "NaN"},
        {"{0:N0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
    });
}

TEST(Format, CustomPatterns) {
    // A 0 always prints a digit, while # prints one only where it is needed, so 0.5 under #.## is
    // ".5". Only the first colon ends the index; in {0:00:00} the second is literal, and 125 fills
    // the places from the right as 01:25.
    ExpectCases({
        {"{0:00}", 7, "07"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -3, "-03"},
        {"{0:0}", 2.5, "3"},
        {"{0:0.0}", 3.14159, "3.1"},
        {"{0:0.0}", 0.05f, "0.1"},
        {"{0:0.##}", 2.5, "2.5"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:0.00}", 1.005, "1.01"},
        {"{0:#,##0}", 1234567, "1,234,567"},
        {"{0:#,##0}", 12, "12"},
        {"{0:#,##0.00}", -1234.5, "-1,234.50"},
        {"{0:0%}", 0.25, "25%"},
        {"{0:0'x'}", 4, "4x"},
        {"{0:00:00}", 125, "01:25"},
    });
}

TEST(Format, GeneralAndRoundTripFormats) {
    // The sum 0.1 + 0.2 shows the difference: 15 digits round it to 0.3, while R keeps enough
    // digits to read back the same double. The exponent form starts below 0.0001 and once the
    // number needs more digits than the precision, as 1234.5 does under G3.
    ExpectCases({
        {"{0}", 0.1, "0.1"},
        {"{0}", 1.0 / 3.0, "0.333333333333333"},
        {"{0}", 1e-5, "1E-05"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0:R}", 0.1 + 0.2, "0.30000000000000004"},
        {"{0:R}", 0.1f, "0.1"},
        {"{0:G3}", 1234.5, "1.23E+03"},
        {"{0:G17}", 0.1, "0.10000000000000001"},
        {"{0}", -0.0, "0"},
        {"{0}", 250, "250"},
    });
}

TEST(Format, FloatPrintsSevenSignificantDigits) {
    struct Case {
        float value;
        const char* expected;
    };
    // The value 1234567 fits in seven digits, but 12345678 needs eight, so it turns to the
    // exponent form and rounds to 1.234568.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1e-5f, "1E-05"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {-1.5f, "-1.5"},
        {1.0f / 3.0f, "0.3333333"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(c.value), c.expected) << c.value;
    EXPECT_EQ(ToString(int64_t{-42}), "-42");
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(12345.678, "N1"), "12,345.7");
}

TEST(Format, CompositePatternMixesArgumentsAlignmentAndBraces) {
    EXPECT_EQ(Format("{0}:{1}", 3, "ab"), "3:ab");
    EXPECT_EQ(Format("{1}/{0}/{1}", 1, std::string("x")), "x/1/x");
    // Subtracting two chars gives an int, so the last argument is the number 0, not a character.
    EXPECT_EQ(Format("{0} {1} {2}", true, false, 'A' - 'A'), "True False 0");
    // Doubled braces print as one. The pattern reads as an escaped opening brace, the item {0},
    // and an escaped closing brace.
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(Format("[{0,6:F1}]", 2.25), "[   2.3]");
    // The two bytes form one UTF-8 character and count as one, so a width of 3 needs two spaces.
    EXPECT_EQ(Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, MalformedItemsAreCopiedAsWritten) {
    // An index without an argument stays as text and does not stop the other items from being
    // filled in.
    EXPECT_EQ(Format("{1} and {0}", 7), "{1} and 7");
    EXPECT_EQ(Format("{x} {0", 7), "{x} {0");
    EXPECT_EQ(Format("a } b", 7), "a } b");
}

TEST(Format, RoundHalfEvenFollowsTheScaledDouble) {
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(0.5), 0.0);
    EXPECT_EQ(RoundHalfEven(2.4999), 2.0);
    // Scaled, 0.125 becomes 12.5, a tie that goes down to the even 12.
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    // 2.675 * 100 is exactly 267.5 in double, a tie that goes to the even 268; 1.005 * 100 is just
    // below 100.5.
    EXPECT_EQ(RoundHalfEven(2.675, 2), 2.68);
    EXPECT_EQ(RoundHalfEven(1.005, 2), 1.0);
    // With 99 decimals there is nothing left to round, so the value comes back unchanged.
    EXPECT_EQ(RoundHalfEven(1234.5678, 99), 1234.5678);
    EXPECT_EQ(RoundHalfEven(2.5f), 2.0f);
    // The float is really about 2.67499995, and scaled in double it stays just below 267.5, giving
    // 267. A product kept in float would round up to 267.5 and give 2.68.
    EXPECT_EQ(RoundHalfEven(2.675f, 2), 2.67f);
    EXPECT_EQ(RoundHalfEven(1e17), 1e17);
}

TEST(Format, IntegerParsingAcceptsWhiteSpaceAndSignOnly) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {" \t42\r\n", true, 42},
        {"+7", true, 7},
        {"-0", true, 0},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {"1.0", false, 0},
        {"- 5", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
        {"+-1", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that a refused text still overwrites the output, with zero.
        int32_t value = 99;
        EXPECT_EQ(TryParseInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    int64_t big = 0;
    EXPECT_TRUE(TryParseInt64(" -9223372036854775808 ", big));
    // The minimum is accepted although its digits alone exceed INT64_MAX by one; without the minus
    // sign the same digits are refused below.
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
}

TEST(Format, FloatingParsingIsInvariantAndRejectsOverflow) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},   {" -2.5E-2 ", true, -0.025}, {".5", true, 0.5},      {"5.", true, 5.0},
        {"+1e3", true, 1000}, {"1e-400", true, 0.0},       {"1e400", false, 0},    {"1,5", false, 0},
        {"nan", false, 0},    {"Infinity", false, 0},      {".", false, 0},        {"e5", false, 0},
        {"1e", false, 0},     {"1e+", false, 0},           {"0x1p3", false, 0},    {"1.2.3", false, 0},
        {"", false, 0},       {"1.5f", false, 0},          {"\n12\t", true, 12.0},
    };
    // The two ends of the range differ: 1e-400 is too small and succeeds as zero, while 1e400 is
    // too large and fails.
    for (const auto& c : cases) {
        double value = 99;
        EXPECT_EQ(TryParseDouble(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    float f = 0;
    EXPECT_TRUE(TryParseFloat("0.1", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(TryParseFloat("3.4e38", f));
    // This fits a double but not a float, so the range has to be checked for the narrower type.
    // The output drops from 3.4e38 to zero.
    EXPECT_FALSE(TryParseFloat("1e39", f));
    EXPECT_EQ(f, 0.0f);
    // Too small even for the smallest float, so it becomes zero and still counts as parsed.
    EXPECT_TRUE(TryParseFloat("1e-50", f));
    EXPECT_EQ(f, 0.0f);
}
