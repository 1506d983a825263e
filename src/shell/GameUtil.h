#pragma once
// Small stateless helpers shared by every subsystem: object-tree search, angles, time texts and Unix-second
// dates, the "null" text test, digit tests, the undiscounted store price and MD5 digests.
//
// Texts are UTF-8. A missing text is the empty text here.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class GameUtil {
public:
    // Unknown layer names leave every layer as it was (and log an error).
    static void SetLayer(engine::GameObject* go, const std::string& layerName);

    // Depth-first, the transform itself first, inactive objects included.
    static engine::Transform* FindChild(engine::Transform* t, const std::string& name);
    static engine::GameObject* FindChild(engine::GameObject* go, const std::string& name);

    // The transform's own component of type T or the nearest ancestor's (inactive objects included).
    template <class T>
    static T* GetComponentInParent(engine::Transform* t) {
        for (; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    // 0..360: the unsigned angle, mirrored to 360 - angle when Cross(a, b).z is negative.
    static float GetAngle(const engine::Vector3& a, const engine::Vector3& b);
    static float GetNormalizedAngle(float angle);
    static float GetDirectionDistance(const engine::Vector3& a, const engine::Vector3& b,
                                      const engine::Vector3& direction);

    static std::string ConvertToTimeStr(int seconds);     // "hh:mm:ss", hours not capped
    static std::string ConvertToTimeStrMS(int seconds);   // "mm:ss", minutes not capped
    static std::string ConvertToTimeStrDHM(int seconds);  // "1m", "59m", "1h 0m", "1d 1h 1m"

    // Whole seconds since 1970-01-01 00:00 UTC as signed 64-bit decimal text <-> local date-time.
    // GetTime fails (nullopt) on a text that is not a whole number or lies outside the calendar.
    static std::optional<engine::DateTime> GetTime(std::string_view seconds);
    static std::string ConvertDateTimeString(const engine::DateTime& localTime);
    // Whole seconds from `second` to `first`, truncated (clamped to the 32-bit range).
    static int GetTimeOffset(const engine::DateTime& first, const engine::DateTime& second);
    // True when `second` falls on the calendar day after `first`.
    static bool isDayContonue(const engine::DateTime& first, const engine::DateTime& second);

    // Empty, or "null" in any letter case.
    static bool IsNullOrEmpty(std::string_view text);
    // Digits are ASCII '0'..'9' only.
    static int GetFirstNumberIndex(std::string_view text);
    static bool IsFirstCharNumber(std::string_view text);  // true when any character is a digit
    static bool IsStringNumeric(std::string_view text);
    static bool IsStringNumericOrNull(std::string_view text);

    // The price before a discount of `discount` percent (0..99), in the store text's own currency style:
    // "4,999.99$" at 50 -> "9,999.98$", "4.999,99$" at 50 -> "9.999,98$", "$1,234" at 0 -> "$1,234.00".
    // Logs and throws std::invalid_argument on a price it cannot read or a discount outside 0..99, so
    // the caller falls back to the configured price.
    static std::string GetOriginalPrice(std::string_view price, float discount);

    // Screen height divided by screen width (0 for a width of 0 or less).
    static float GetDeviceDpi();
    static float GetDeviceDpi(int screenWidth, int screenHeight);

    // 32 lower-case hex digits; the digest is logged. nullopt (and an error line) when the file can't be
    // read.
    static std::optional<std::string> BuildFileMd5(const std::string& path);
    static std::string FormatMD5(std::span<const uint8_t> bytes);
    // The same for bytes, with the diagnostic lines; "" (and an error line) on failure.
    static std::string BuildBytesMd5(std::span<const uint8_t> bytes);
};
