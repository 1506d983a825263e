/*
 * Pins down what the GameUtil helpers return for prices, countdown and timestamp texts, calendar
 * days, digit tests, angles, object trees and MD5 digests, and how TransformExtension moves a
 * transform. Many tests walk a local table of inputs and expected values, so a new case is one
 * more row. Two fixtures carry shared state: GameUtilDates fixes the clock's local offset and
 * resets it afterwards, while GameUtilTree builds a fresh object tree for each test. Where a
 * helper reports through the log, the LogCapture has to exist before the call.
 */
#include "shell/GameUtil.h"

#include <gtest/gtest.h>

#include "engine/Screen.h"
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "shell/TransformExtension.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using engine::Vector3;

namespace {
// Measures the distance between the two points, so errors on the three axes share one tolerance of
// 0.0001. Exact equality could fail once a parent's rotation and scale have been multiplied in.
bool Near(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude() < 1e-4f;
}
}  // namespace

// The original price is the paid price divided by (1 - discount / 100): 4999.99 at 50 gives
// 9999.98, and 1234.50 at 20 gives 1543.125, shown as 1,543.13. When both separators occur, the
// later one is the decimal mark. Currency text stays on its side, a space after it is dropped, and
// two decimals are written even for a whole price. An empty price comes back empty instead of
// throwing.
TEST(GameUtilPrice, OriginalPriceKeepsTheStoreTextsCurrencyStyle) {
    struct Case {
        const char* price;
        float discount;
        const char* expected;
    };
    const Case cases[] = {
        {"4.999,99$", 50, "9.999,98$"},
        {"4,999.99$", 50, "9,999.98$"},
        {"12,99€", 0, "12,99€"},
        {"US$1.234,50", 0, "US$1.234,50"},
        {"$1,234.50", 20, "$1,543.13"},
        {"$ 9.99", 50, "$19.98"},
        {"R$ 10,00", 20, "R$12,50"},
        {"¥120", 0, "¥120.00"},
        {"$1.00", 99, "$100.00"},
        {"9.99", 0, "9.99"},
        {"", 50, ""},
        // A lone separator followed by exactly three digits groups thousands.
        {"$1,234", 0, "$1,234.00"},
        {"$1,234,567", 0, "$1,234,567.00"},
        {"1.234€", 0, "1.234,00€"},
        // Any other lone comma is the decimal mark.
        {"$1,2345", 0, "$1,23"},
        {"$1,23", 0, "$1,23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::GetOriginalPrice(c.price, c.discount), c.expected)
            << c.price << " at " << c.discount;
}

// Accepted discounts run from 0 to 99, as 100 would divide by zero. NaN needs its own row because
// it compares false with both bounds, so a plain "below or above" test would let it through.
// Blanks alone throw, unlike the empty text, and so do digits on both sides of the currency sign
// or a separator after the decimal mark.
TEST(GameUtilPrice, UnreadablePriceOrDiscountOutsideRangeLogsAndThrows) {
    struct Case {
        const char* price;
        float discount;
    };
    const Case cases[] = {
        {"$abc", 0},
        {"$", 0},
        {"   ", 0},
        {"4,999.99$", 100},
        {"$1.00", -1},
        {"$1.00", 99.5f},
        {"$1.00", std::numeric_limits<float>::quiet_NaN()},
        {"1.2.3$4", 0},
        {"$1.234,5.6", 0},
    };
    for (const auto& c : cases) {
        // Created anew for each row, so the count of one error belongs to that row alone.
        engine::LogCapture cap;
        EXPECT_THROW(GameUtil::GetOriginalPrice(c.price, c.discount), std::invalid_argument)
            << c.price << " at " << c.discount;
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u) << c.price;
    }
}

// The largest unit is not wrapped: 100 hours stay "100" instead of becoming days, and 3600 seconds
// in the minute form read "60:00".
TEST(GameUtilTimeText, CountdownTexts) {
    EXPECT_EQ(GameUtil::ConvertToTimeStr(100 * 3600), "100:00:00");
    EXPECT_EQ(GameUtil::ConvertToTimeStr(3661), "01:01:01");
    EXPECT_EQ(GameUtil::ConvertToTimeStr(0), "00:00:00");
    EXPECT_EQ(GameUtil::ConvertToTimeStrMS(59), "00:59");
    EXPECT_EQ(GameUtil::ConvertToTimeStrMS(3600), "60:00");

    struct Case {
        int seconds;
        const char* expected;
    };
    // Seconds are cut off, not rounded, so 3599 gives 59m; whatever is under a minute, negative
    // values included, is raised to 1m. Larger units appear once they are reached: 90061 seconds
    // are 1d 1h 1m with one second dropped.
    const Case dhm[] = {
        {-5, "1m"},    {0, "1m"},       {59, "1m"},         {60, "1m"},
        {3599, "59m"}, {3600, "1h 0m"}, {86399, "23h 59m"}, {86400 + 3600 + 60 + 1, "1d 1h 1m"},
    };
    for (const auto& c : dhm) EXPECT_EQ(GameUtil::ConvertToTimeStrDHM(c.seconds), c.expected) << c.seconds;
}

// Fixes local time at UTC+8, so that the expected texts do not depend on the machine's time zone.
// The offset is set through a static call and would outlast the test without the reset in
// TearDown.
class GameUtilDates : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::SetLocalOffsetSeconds(8 * 3600); }
    void TearDown() override { engine::Clock::ResetForTests(); }
};

TEST_F(GameUtilDates, SecondsTextRoundTripsPast2038) {
    struct Case {
        DateTime local;
        const char* text;
    };
    // With the 8-hour offset, 08:00 local on 1 January 1970 is second 0. The 2024 row is 04:30:15
    // UTC on a leap day. The last two values exceed 2147483647, the largest signed 32-bit number,
    // so a narrower integer anywhere on the way would break them.
    const Case cases[] = {
        {DateTime(1970, 1, 1, 8, 0, 0, DateTimeKind::Local), "0"},
        {DateTime(1970, 1, 1, 7, 59, 59, DateTimeKind::Local), "-1"},
        {DateTime(2024, 2, 29, 12, 30, 15, DateTimeKind::Local), "1709181015"},
        {DateTime(2039, 1, 1, 0, 0, 0, DateTimeKind::Local), "2177424000"},
        {DateTime(2200, 1, 1, 8, 0, 0, DateTimeKind::Local), "7258118400"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::ConvertDateTimeString(c.local), c.text);
        auto back = GameUtil::GetTime(c.text);
        // ASSERT stops the test here, because reading an empty optional below would be undefined.
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->Ticks(), c.local.Ticks()) << c.text;
        // Checked apart from the ticks, which do not tell local time from UTC.
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    }
}

// Rounding down would differ below zero: -1999 ms must give -1, not -2. GetTimeOffset subtracts
// its second argument from its first, so swapping them flips the sign but keeps the size.
TEST_F(GameUtilDates, SecondsAreTruncatedTowardsZero) {
    DateTime epoch(1970, 1, 1, 8, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(GameUtil::ConvertDateTimeString(epoch.AddMilliseconds(1999)), "1");
    EXPECT_EQ(GameUtil::ConvertDateTimeString(epoch.AddMilliseconds(-1999)), "-1");
    EXPECT_EQ(GameUtil::GetTimeOffset(epoch.AddMilliseconds(2500), epoch), 2);
    EXPECT_EQ(GameUtil::GetTimeOffset(epoch, epoch.AddMilliseconds(2500)), -2);
}

TEST_F(GameUtilDates, GetTimeRejectsTextThatIsNotAWholeNumber) {
    // The whole text has to be an optional minus and ASCII digits, without blanks or a plus sign.
    // The long values fail for range: the 20-digit one does not fit 64 bits, the next two are the
    // 64-bit limits, and 300000000000 seconds lie some 9,500 years after 1970, beyond year 9999.
    const char* bad[] = {"",
                         "12a",
                         "1.5",
                         " 12",
                         "12 ",
                         "+12",
                         "abc",
                         "\xd9\xa3",
                         "99999999999999999999",
                         "9223372036854775807",
                         "-9223372036854775808",
                         "300000000000"};
    for (const char* text : bad) EXPECT_FALSE(GameUtil::GetTime(text).has_value()) << text;
}

// Only the calendar date counts, not the hours between: 47 hours apart can be the next day, and so
// can one hour across midnight. The second date must be the later one. The rows at week and year
// ends catch a comparison by weekday or by day number alone, such as Saturday to a Sunday 15 days
// later.
TEST(GameUtilDays, NextCalendarDay) {
    struct Case {
        DateTime first, second;
        bool expected;
    };
    const Case cases[] = {
        {DateTime(2024, 3, 1), DateTime(2024, 3, 2, 23, 0, 0), true},
        {DateTime(2024, 3, 1), DateTime(2024, 3, 3), false},
        {DateTime(2024, 3, 2), DateTime(2024, 3, 1), false},
        {DateTime(2023, 12, 31), DateTime(2024, 1, 1), true},            // Sunday to Monday
        {DateTime(2022, 12, 31, 23, 0, 0), DateTime(2023, 1, 1), true},  // Saturday to Sunday
        {DateTime(2023, 12, 31), DateTime(2024, 1, 2), false},
        {DateTime(2022, 12, 31), DateTime(2023, 1, 15), false},  // Saturday, Sunday two weeks on
        {DateTime(2024, 1, 1), DateTime(2023, 12, 31), false},
        {DateTime(2024, 1, 6), DateTime(2023, 12, 31), false},  // Saturday back to a Sunday
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtil::isDayContonue(c.first, c.second), c.expected)
            << c.first.ToString() << " -> " << c.second.ToString();
}

// The word "null" counts as empty in any letter case, but nothing is trimmed, so a blank next to
// it makes it ordinary text.
TEST(GameUtilText, NullTextTest) {
    for (const char* yes : {"", "null", "NULL", "NuLl"}) EXPECT_TRUE(GameUtil::IsNullOrEmpty(yes)) << yes;
    for (const char* no : {" null", "null ", "nul", "nulls", "0", "none"})
        EXPECT_FALSE(GameUtil::IsNullOrEmpty(no)) << no;
}

// IsFirstCharNumber is true when a digit occurs anywhere, as "ab3" shows; it agrees with
// GetFirstNumberIndex not being -1. The numeric test needs at least one character and digits
// throughout, so a minus sign fails it. The OrNull form differs in these rows only by accepting
// the empty text.
TEST(GameUtilText, DigitTestsAcceptOnlyAsciiDigits) {
    struct Case {
        const char* text;
        int firstIndex;
        bool anyDigit, numeric, numericOrNull;
    };
    const Case cases[] = {
        {"", -1, false, false, true},
        {"123", 0, true, true, true},
        {"0", 0, true, true, true},
        {"ab3", 2, true, false, false},
        {"12a", 0, true, false, false},
        {"-1", 1, true, false, false},
        {"12 ", 0, true, false, false},
        {"\xd9\xa1\xd9\xa2", -1, false, false, false},  // Arabic-Indic digits
        {"\xef\xbc\x91", -1, false, false, false},      // full-width one
        {"oXk2bL", 3, true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameUtil::GetFirstNumberIndex(c.text), c.firstIndex) << c.text;
        EXPECT_EQ(GameUtil::IsFirstCharNumber(c.text), c.anyDigit) << c.text;
        EXPECT_EQ(GameUtil::IsStringNumeric(c.text), c.numeric) << c.text;
        EXPECT_EQ(GameUtil::IsStringNumericOrNull(c.text), c.numericOrNull) << c.text;
    }
}

// The angle runs counter-clockwise from a to b. When the z of the cross product is negative, the
// plain angle is taken from 360: from (0,1,0) to (1,1,0) it is 45, giving 315. Parallel and
// opposite vectors have a zero cross product and stay at 0 and 180.
TEST(GameUtilAngles, AngleIsMirroredWhenTheCrossPointsDown) {
    struct Case {
        Vector3 a, b;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, -1, 0}, 270}, {{1, 0, 0}, {0, 1, 0}, 90},  {{1, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {-1, 0, 0}, 180}, {{0, 1, 0}, {1, 1, 0}, 315},
    };
    for (const auto& c : cases) EXPECT_NEAR(GameUtil::GetAngle(c.a, c.b), c.expected, 1e-3f);
}

// Whole turns are removed until the angle lies in -180 to 180, both ends included. The ends stay
// as they are, yet 540 becomes -180 and -540 becomes 180, so one direction can have two results.
TEST(GameUtilAngles, NormalizedAngle) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-190, 170}, {190, -170}, {-540, 180},  {540, -180}, {725, 5},
                          {45, 45},    {180, 180},  {-180, -180}, {-725, -5}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameUtil::GetNormalizedAngle(c.in), c.out) << c.in;
}

// The offset (2,3,0) is projected on the direction's unit vector: neither the length of the
// direction nor its sign matters, so both calls give 3.
TEST(GameUtilAngles, DirectionDistanceIsTheUnsignedProjection) {
    EXPECT_FLOAT_EQ(GameUtil::GetDirectionDistance({3, 4, 0}, {1, 1, 0}, {0, 2, 0}), 3.0f);
    EXPECT_FLOAT_EQ(GameUtil::GetDirectionDistance({3, 4, 0}, {1, 1, 0}, {0, -5, 0}), 3.0f);
    // The value is height divided by width, not dots per inch; a zero width yields 0 instead of a
    // division. The form without arguments reads the engine's screen size.
    EXPECT_FLOAT_EQ(GameUtil::GetDeviceDpi(1080, 1920), 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(GameUtil::GetDeviceDpi(0, 1920), 0.0f);
    engine::Screen::SetSize(720, 1600);
    EXPECT_FLOAT_EQ(GameUtil::GetDeviceDpi(), 1600.0f / 720.0f);
    // The size is set through a static call that no fixture resets here, so the test leaves a
    // portrait 1080 by 1920 behind.
    engine::Screen::SetSize(1080, 1920);
}

// Builds root with children a and b, each holding a child named "x". The shared name lets a test
// tell which branch a search took.
class GameUtilTree : public EngineTest {
protected:
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* ax = nullptr;
    GameObject* b = nullptr;
    GameObject* bx = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("root");
        a = GameObject::Create("a", root->transform());
        ax = GameObject::Create("x", a->transform());
        b = GameObject::Create("b", root->transform());
        bx = GameObject::Create("x", b->transform());
    }
};

namespace {
// Carries no behaviour; it is a component type that no object has until a test adds it.
class Marker : public engine::MonoBehaviour {};
}  // namespace

// Both branches hold an "x", so the result shows the order: a's is found first, even while a is
// inactive. The start itself can match, and names are case-sensitive.
TEST_F(GameUtilTree, FindChildIsDepthFirstFromTheTransformItself) {
    a->SetActive(false);
    EXPECT_EQ(GameUtil::FindChild(root->transform(), "x"), ax->transform());
    EXPECT_EQ(GameUtil::FindChild(root->transform(), "root"), root->transform());
    EXPECT_EQ(GameUtil::FindChild(b->transform(), "x"), bx->transform());
    EXPECT_EQ(GameUtil::FindChild(root->transform(), "X"), nullptr);
    EXPECT_EQ(GameUtil::FindChild(root, "b"), b);
    EXPECT_EQ(GameUtil::FindChild(a, "missing"), nullptr);
    // The cast picks the Transform overload; a bare nullptr would fit the GameObject one equally
    // well.
    EXPECT_EQ(GameUtil::FindChild(static_cast<engine::Transform*>(nullptr), "x"), nullptr);
}

// The search includes the starting transform, so asking from a finds a's own marker. From b's
// child it passes b and root and ends with null, never looking into the sibling branch.
TEST_F(GameUtilTree, ComponentInParentWalksUpAndIsNoneAtTheTop) {
    auto* onA = a->AddComponent<Marker>();
    EXPECT_EQ(GameUtil::GetComponentInParent<Marker>(ax->transform()), onA);
    EXPECT_EQ(GameUtil::GetComponentInParent<Marker>(a->transform()), onA);
    EXPECT_EQ(GameUtil::GetComponentInParent<Marker>(bx->transform()), nullptr);
}

TEST_F(GameUtilTree, SetLayerCoversTheSubtreeAndIgnoresUnknownNames) {
    // A layer the game names, as a feature registers it (the shell links no feature).
    engine::LayerMask::Define(9, "shop1");
    GameUtil::SetLayer(a, "shop1");
    const int shop1 = engine::LayerMask::NameToLayer("shop1");
    EXPECT_EQ(a->layer(), shop1);
    EXPECT_EQ(ax->layer(), shop1);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(bx->layer(), 0);

    // An unknown name logs one error and leaves the layers set above in place.
    engine::LogCapture cap;
    GameUtil::SetLayer(a, "no such layer");
    EXPECT_EQ(ax->layer(), shop1);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
}

// The parent is moved, turned by 90 degrees about y and scaled by 2, so world x runs along the
// child's local z. A setter that wrote the local coordinate by mistake would fail here.
TEST_F(GameUtilTree, TransformExtensionSetsWorldCoordinatesAndResets) {
    auto* p = a->transform();
    p->SetPosition({10, 2, 3});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    auto* t = ax->transform();
    t->SetLocalPosition({1, 1, 1});
    t->SetLocalScale({3, 3, 3});

    Vector3 before = t->position();
    TransformExtension::SetX(t, 5);
    EXPECT_TRUE(Near(t->position(), {5, before.y, before.z}));
    TransformExtension::SetY(t, -1);
    TransformExtension::SetZ(t, 7);
    EXPECT_TRUE(Near(t->position(), {5, -1, 7}));

    // Position and rotation are reset in world space, but the scale is the local one: the parent's
    // factor of 2 still applies.
    TransformExtension::ResetTransformWorld(t);
    EXPECT_TRUE(Near(t->position(), Vector3::zero()));
    EXPECT_TRUE(Near(t->rotation() * Vector3::forward(), Vector3::forward()));
    EXPECT_TRUE(Near(t->localScale(), Vector3::one()));

    t->SetLocalPosition({4, 5, 6});
    TransformExtension::ResetTransformLocal(t);
    EXPECT_TRUE(Near(t->localPosition(), Vector3::zero()));
    // A zero local position puts the child exactly on its parent.
    EXPECT_TRUE(Near(t->position(), {10, 2, 3}));
    EXPECT_TRUE(Near(t->localRotation() * Vector3::forward(), Vector3::forward()));
    EXPECT_TRUE(Near(t->localScale(), Vector3::one()));
}

// The log carries the input length (3), the digest length (16) and the hex text. Empty input is no
// error and has a digest of its own.
TEST(GameUtilMd5, BytesDigestLogsItsSteps) {
    const std::string abc = "abc";
    engine::LogCapture cap;
    EXPECT_EQ(GameUtil::BuildBytesMd5({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
              "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(cap.Contains("DB_Buffer:3"));
    EXPECT_TRUE(cap.Contains("DB_MD5_Create!!!!!!!!"));
    EXPECT_TRUE(cap.Contains("DB_MD5_Buffer:16"));
    EXPECT_TRUE(cap.Contains("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(GameUtil::BuildBytesMd5({}), "d41d8cd98f00b204e9800998ecf8427e");
    const uint8_t bytes[] = {0x00, 0xab, 0x0f, 0xf0};
    // Each byte becomes two lowercase hex digits; the leading zeros of 0x00 and 0x0f must survive.
    // Lengths other than 16 are accepted.
    EXPECT_EQ(GameUtil::FormatMD5(bytes), "00ab0ff0");
}

TEST(GameUtilMd5, FileDigestOrNoneWhenUnreadable) {
    const test_support::TempDir folder("gameutil_md5");
    ASSERT_FALSE(folder.path().empty());
    const std::filesystem::path& dir = folder.path();
    const std::string path = (dir / "db.bytes").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read back.
    std::ofstream(path, std::ios::binary) << "abc";

    engine::LogCapture cap;
    EXPECT_EQ(GameUtil::BuildFileMd5(path), std::optional<std::string>("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "900150983cd24fb0d6963f7d28e17f72"));
    // Drops what the successful read logged, so the error counted below comes from the missing
    // file.
    cap.Clear();
    EXPECT_EQ(GameUtil::BuildFileMd5((dir / "missing").string()), std::nullopt);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
}
