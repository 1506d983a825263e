/*
 * Turns arguments into results without keeping state between calls. The date functions count from
 * one local epoch, so GetTime and ConvertDateTimeString undo each other; both MD5 builders run Md5
 * and then FormatMD5. GetOriginalPrice splits currency from number, brings the number into
 * decimal-point form, divides, and restores the style. Failure shows as null, nullopt, an empty
 * text or, for prices, an exception.
 */
#include "shell/GameUtil.h"

#include "engine/Screen.h"

// MD5_Init and its kin are marked deprecated in favour of EVP, which they beat here (see Md5).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/File.h"
#include "engine/Format.h"
#include "engine/Log.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

DateTime EpochLocal() {
    return DateTime(DateTime::UnixEpochTicks, DateTimeKind::Utc).ToLocal();
}

// Swapping twice gives back the first text, so the same function converts a decimal-comma price to
// the point form and the result back again.
void SwapCommaAndPoint(std::string& s) {
    for (char& c : s) {
        if (c == ',')
            c = '.';
        else if (c == '.')
            c = ',';
    }
}

// A lone kind of separator whose last occurrence is followed by exactly three digits that end the number
// ("1,234", "1.234.567") groups thousands; a decimal mark would not be followed by three digits.
bool IsThousandsGroup(const std::string& number, char separator) {
    size_t at = number.rfind(separator);
    if (at == std::string::npos || number.size() - at - 1 != 3) return false;
    for (size_t i = at + 1; i < number.size(); ++i)
        if (!IsDigit(number[i])) return false;
    return true;
}

// '.' is the decimal point, ',' groups digits of the whole part.
bool ParseGroupedFloat(const std::string& text, float& out) {
    // Commas are dropped up to the point or exponent and refused after it: "1,234.5" is read as
    // 1234.5, while "1.5,0" fails. Without a point or exponent, all commas are dropped.
    size_t wholeEnd = text.find_first_of(".eE");
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') {
            plain += text[i];
        } else if (wholeEnd != std::string::npos && i > wholeEnd) {
            return false;
        }
    }
    return engine::TryParseFloat(plain, out);
}

[[noreturn]] void FailPrice(const std::string& message) {
    engine::Debug::LogError(message);
    throw std::invalid_argument(message);
}

// The digest's own functions, not EVP: an EVP digest first fetches its method from the library's
// providers, which loads them and costs a start of the game ten times what digesting the database does.
bool Md5(std::span<const uint8_t> bytes, std::vector<uint8_t>& digest) {
    MD5_CTX ctx;
    unsigned char md[MD5_DIGEST_LENGTH];
    // Each step returns 1 on success, and the first failure ends the chain. The caller's digest is
    // written only after all three succeed.
    if (MD5_Init(&ctx) != 1 || MD5_Update(&ctx, bytes.data(), bytes.size()) != 1 || MD5_Final(md, &ctx) != 1)
        return false;
    digest.assign(md, md + MD5_DIGEST_LENGTH);
    return true;
}

}  // namespace

void GameUtil::SetLayer(engine::GameObject* go, const std::string& layerName) {
    if (!go) return;
    int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Debug::LogError("SetLayer: unknown layer \"" + layerName + "\"");
        return;
    }
    // An explicit stack replaces recursion, so a deep tree does not use up the call stack. The
    // visiting order does not matter, as every object gets the same layer.
    std::vector<engine::GameObject*> pending{go};
    while (!pending.empty()) {
        engine::GameObject* current = pending.back();
        pending.pop_back();
        current->SetLayer(layer);
        for (int i = 0; i < current->childCount(); ++i) pending.push_back(current->child(i));
    }
}

engine::Transform* GameUtil::FindChild(engine::Transform* t, const std::string& name) {
    if (!t) return nullptr;
    if (t->name() == name) return t;
    // Each branch is searched to its bottom before the next sibling, so a deep match under the
    // first child wins over a direct second child of the same name.
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindChild(t->GetChild(i), name)) return found;
    return nullptr;
}

engine::GameObject* GameUtil::FindChild(engine::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    engine::Transform* found = FindChild(go->transform(), name);
    return found ? found->gameObject() : nullptr;
}

float GameUtil::GetAngle(const engine::Vector3& a, const engine::Vector3& b) {
    float angle = engine::Vector3::Angle(a, b);
    // The sign of z tells the turning direction. From (1, 0, 0) to (0, -1, 0) the angle is 90 and
    // z is -1, which gives 270.
    return engine::Vector3::Cross(a, b).z < 0 ? 360.0f - angle : angle;
}

// Brings an angle into -180..180 by adding or taking away whole turns; values already inside, both
// ends included, come back unchanged.
float GameUtil::GetNormalizedAngle(float angle) {
    if (angle < -180.0f) {
        // a - fmod(a, 360) is the whole turns in the excess, and 360 adds the one still needed.
        // For -600, a is 420, so 360 + 360 is added and the result is 120.
        double a = std::trunc(std::fabs(static_cast<double>(angle)) - 180.0);
        return static_cast<float>(angle + a - std::fmod(a, 360.0) + 360.0);
    }
    if (angle > 180.0f) {
        double a = std::trunc(static_cast<double>(angle) - 180.0);
        return static_cast<float>(angle - (a - std::fmod(a, 360.0) + 360.0));
    }
    return angle;
}

float GameUtil::GetDirectionDistance(const engine::Vector3& a, const engine::Vector3& b,
                                     const engine::Vector3& direction) {
    // Normalising makes the length of direction irrelevant, and fabs makes the order of a and b
    // irrelevant: the result is their separation along that line.
    return std::fabs(engine::Vector3::Dot(a - b, direction.normalized()));
}

std::string GameUtil::ConvertToTimeStr(int seconds) {
    // 3725 gives "01:02:05": 1 hour, then 125 left-over seconds as 2 minutes and 5 seconds.
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

std::string GameUtil::ConvertToTimeStrMS(int seconds) {
    return engine::Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

std::string GameUtil::ConvertToTimeStrDHM(int seconds) {
    // Zero and negative values also end here, so the text never shows "0m" alone. Above a minute,
    // left-over seconds are dropped: 119 gives "1m".
    if (seconds < 60) return "1m";
    if (seconds < 3600) return engine::Format("{0:D}m", seconds / 60);
    if (seconds < 86400) return engine::Format("{0:D}h {1:D}m", seconds / 3600, seconds % 3600 / 60);
    return engine::Format("{0:D}d {1:D}h {2:D}m", seconds / 86400, seconds % 86400 / 3600,
                          seconds % 3600 / 60);
}

std::optional<DateTime> GameUtil::GetTime(std::string_view seconds) {
    int64_t value = 0;
    const char* end = seconds.data() + seconds.size();
    auto [ptr, ec] = std::from_chars(seconds.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "12a" is refused, and so are a leading '+' or space. A value beyond 64 bits sets ec.
    if (seconds.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    // Tested before multiplying, because the product in ticks could overflow. The addition and the
    // calendar range are then checked in turn.
    if (value > INT64_MAX / TimeSpan::TicksPerSecond || value < INT64_MIN / TimeSpan::TicksPerSecond)
        return std::nullopt;
    int64_t ticks = 0;
    if (__builtin_add_overflow(EpochLocal().Ticks(), value * TimeSpan::TicksPerSecond, &ticks))
        return std::nullopt;
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Local);
}

std::string GameUtil::ConvertDateTimeString(const DateTime& localTime) {
    // The division truncates toward zero, so 1.9 s before the epoch gives "-1".
    return std::to_string((localTime - EpochLocal()).Ticks() / TimeSpan::TicksPerSecond);
}

int GameUtil::GetTimeOffset(const DateTime& first, const DateTime& second) {
    int64_t seconds = (first - second).Ticks() / TimeSpan::TicksPerSecond;
    if (seconds > INT_MAX) return INT_MAX;
    if (seconds < INT_MIN) return INT_MIN;
    return static_cast<int>(seconds);
}

bool GameUtil::isDayContonue(const DateTime& first, const DateTime& second) {
    if (first.Year() == second.Year()) return second.DayOfYear() == first.DayOfYear() + 1;
    // Day numbers restart at New Year, so across years the weekdays are compared instead. The
    // two-day limit keeps out dates whole weeks further apart, and a == b + 6 covers the wrap from
    // weekday 6 to 0.
    if (std::fabs((second - first).TotalDays()) > 2) return false;
    int a = static_cast<int>(first.DayOfWeek());
    int b = static_cast<int>(second.DayOfWeek());
    return a == b + 6 || b - a == 1;
}

bool GameUtil::IsNullOrEmpty(std::string_view text) {
    if (text.empty()) return true;
    if (text.size() != 4) return false;
    static constexpr char kNull[] = "null";
    for (size_t i = 0; i < 4; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kNull[i]) return false;
    }
    return true;
}

int GameUtil::GetFirstNumberIndex(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (IsDigit(text[i])) return static_cast<int>(i);
    return -1;
}

bool GameUtil::IsFirstCharNumber(std::string_view text) {
    return GetFirstNumberIndex(text) >= 0;
}

bool GameUtil::IsStringNumeric(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool GameUtil::IsStringNumericOrNull(std::string_view text) {
    return text.empty() || IsStringNumeric(text);
}

std::string GameUtil::GetOriginalPrice(std::string_view price, float discount) {
    if (price.empty()) return "";
    // Written as a negated range so that NaN fails too. The upper limit of 99 keeps the later
    // divisor at 0.01 or more.
    if (!(discount >= 0.0f && discount <= 99.0f))
        FailPrice("GetOriginalPrice: discount out of range: " + engine::ToString(discount));

    std::string text;
    // Only the ASCII space is removed, and it does not come back in the result. Other kinds of
    // space stay in the text.
    for (char c : price)
        if (c != ' ') text += c;
    if (text.empty()) FailPrice("GetOriginalPrice: cannot read the price \"" + std::string(price) + "\"");

    // Split off the currency text and note up to two different separators in walking order.
    const bool numberFirst = IsDigit(text[0]);
    std::string currency;
    char separators[2] = {0, 0};
    int noted = 0;
    bool inNumber = false;
    const int n = static_cast<int>(text.size());
    for (int k = 0; k < n; ++k) {
        char c = text[numberFirst ? n - 1 - k : k];
        // Everything before the first digit met is currency, points included: "Rs.1,234" gives
        // "Rs.". Inserting at the front on a backward walk keeps the bytes in order, which
        // multi-byte signs need.
        if (!inNumber && !IsDigit(c)) {
            if (numberFirst)
                currency.insert(currency.begin(), c);
            else
                currency += c;
            continue;
        }
        inNumber = true;
        if (c != ',' && c != '.') continue;
        if (noted == 2) break;
        // A repeat of the first separator is not noted again, so "1,234,567" counts as one kind.
        if (noted == 0 || c != separators[0]) separators[noted++] = c;
    }

    std::string number = text;
    // An empty currency must skip this loop: it would match at every position without advancing,
    // and the loop would not end.
    if (!currency.empty()) {
        std::string rest;
        for (size_t at = 0; at < number.size();) {
            if (number.compare(at, currency.size(), currency) == 0) {
                at += currency.size();
            } else {
                rest += number[at++];
            }
        }
        number = std::move(rest);
    }

    bool decimalComma = false;
    // With one kind, "1.234" groups by point and "12,5" has a decimal comma, so both set
    // decimalComma; "1,234" and "12.5" do not. Without separators the point style stays.
    if (noted == 1) {
        decimalComma = IsThousandsGroup(number, separators[0]) ? separators[0] == '.' : separators[0] == ',';
    } else if (noted == 2) {
        // With two kinds, the one nearest the end of the number is the decimal mark. A backward
        // walk notes it first, a forward walk second: "4.999,99$" notes ',' first, while
        // "$4.999,99" notes '.' first.
        decimalComma = numberFirst ? separators[0] == ',' : separators[0] == '.';
    }
    if (decimalComma) SwapCommaAndPoint(number);

    float value = 0;
    if (!ParseGroupedFloat(number, value))
        FailPrice("GetOriginalPrice: cannot read the price \"" + std::string(price) + "\"");
    // The price paid is the original times (100 - discount) / 100, so dividing undoes it: 4999.99
    // at 50 is divided by 0.5 and gives 9999.98.
    double original = static_cast<double>(value) / ((100.0 - static_cast<double>(discount)) / 100.0);

    std::string shown = engine::Format("{0:N2}", original);
    if (decimalComma) SwapCommaAndPoint(shown);
    return numberFirst ? shown + currency : currency + shown;
}

float GameUtil::GetDeviceDpi() { return GetDeviceDpi(engine::Screen::width(), engine::Screen::height()); }

float GameUtil::GetDeviceDpi(int screenWidth, int screenHeight) {
    if (screenWidth <= 0) return 0.0f;
    return static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
}

std::optional<std::string> GameUtil::BuildFileMd5(const std::string& path) {
    std::vector<uint8_t> bytes;
    // The whole file is held in memory while it is digested.
    if (!engine::File::ReadAllBytes(path, bytes)) return std::nullopt;
    std::vector<uint8_t> digest;
    if (!Md5(bytes, digest)) {
        engine::Debug::LogError("BuildFileMd5: MD5 digest failed for " + path);
        return std::nullopt;
    }
    std::string hex = FormatMD5(digest);
    engine::Debug::Log(hex);
    return hex;
}

std::string GameUtil::FormatMD5(std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half comes first and leading zeros are kept, so 0x0a becomes "0a" and each byte
        // gives exactly two characters.
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

std::string GameUtil::BuildBytesMd5(std::span<const uint8_t> bytes) {
    engine::Debug::Log("DB_Buffer:" + std::to_string(bytes.size()));
    // EVP serves only to name the algorithm in this log line; the digest itself comes from Md5.
    engine::Debug::Log(std::string("DB_MD5_Create!!!!!!!!") + EVP_MD_get0_name(EVP_md5()));
    std::vector<uint8_t> digest;
    if (!Md5(bytes, digest)) {
        engine::Debug::LogError("BuildBytesMd5: MD5 digest failed");
        return "";
    }
    engine::Debug::Log("DB_MD5_Buffer:" + std::to_string(digest.size()));
    std::string hex = FormatMD5(digest);
    engine::Debug::Log(hex);
    return hex;
}
