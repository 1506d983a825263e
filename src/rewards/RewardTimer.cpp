/*
 * Keeps the moment a recurring reward falls due as text in the player preferences, so the wait
 * survives a restart. Every question about the wait goes through GetNextRewardTime, which
 * remembers the last parsed value by preference version; ResetNextRewardTime starts a new period.
 * Storing doesn't touch the remembered value and relies on the version changing.
 */
#include "rewards/RewardTimer.h"

#include <charconv>
#include <cstdint>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

using engine::DateTime;
using engine::TimeSpan;

TimeSpan RewardTimer::Period() const {
    return TimeSpan(HH * TimeSpan::TicksPerHour + MM * TimeSpan::TicksPerMinute + SS * TimeSpan::TicksPerSecond);
}

DateTime RewardTimer::GetNextRewardTime() {
    const DateTime now = DateTime::Now();
    // Asked every frame: the stored moment is read again only once the preferences have changed.
    const uint64_t version = engine::PlayerPrefs::Version();
    int64_t packed = 0;
    if (version == keptVersion_) {
        // With nothing stored the reward is due at once, and stays so until a moment is stored.
        if (keptEmpty_) return now;
        packed = keptPacked_;
    } else {
        const std::string text = engine::PlayerPrefs::GetString(Key(), "");
        keptEmpty_ = text.empty();
        if (keptEmpty_) {
            keptVersion_ = version;
            return now;
        }
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), packed);
        // The whole text must be one number. The version isn't kept on failure, so a partly parsed
        // value is never reused.
        if (error != std::errc() || end != text.data() + text.size()) {
            engine::Debug::LogWarning(std::string("RewardTimer: ") + Key() + " holds no moment; the reward is due");
            return now;
        }
        keptVersion_ = version;
        keptPacked_ = packed;
    }
    DateTime next = DateTime::FromBinary(packed).ToLocal();
    // Catches a clock set back: with a 4-hour period and 14:00 stored, 08:00 would mean 6 hours,
    // so the moment becomes 12:00.
    if (next - now > Period()) {
        engine::Debug::Log(std::string("RewardTimer: ") + Key() + " lies more than a period ahead; re-armed");
        next = now + Period();
        StoreNextRewardTime(next);
    }
    return next;
}

// Zero or negative once the moment has come.
TimeSpan RewardTimer::TimeUntilReward() {
    const DateTime next = GetNextRewardTime();
    return next - DateTime::Now();
}

bool RewardTimer::CanRewardNow() {
    return TimeUntilReward().Ticks() <= 0;
}

void RewardTimer::ResetNextRewardTime() {
    StoreNextRewardTime(DateTime::Now() + Period());
}

void RewardTimer::StoreNextRewardTime(const DateTime& moment) {
    // A moment not marked UTC keeps its ticks and is taken as local.
    const DateTime local = moment.Kind() == engine::DateTimeKind::Utc
                               ? moment.ToLocal()
                               : DateTime(moment.Ticks(), engine::DateTimeKind::Local);
    engine::PlayerPrefs::SetString(Key(), std::to_string(local.ToBinary()));
    engine::PlayerPrefs::Save();
}

int RewardTimer::GetRandomReward() const {
    return engine::Random::Range(minRewardValue, maxRewardValue + 1);
}
