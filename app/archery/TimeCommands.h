#pragma once
// Script commands over time and chance: `seed`, `clock advance|set` and `app pause|focus|background`
// (listed in ScriptRunner.h).
#include <cstdint>
#include <optional>
#include <string>

class ScriptRunner;

void AddTimeCommands(ScriptRunner& runner);

// A moment of `clock set`: "YYYY-MM-DDTHH:MM[:SS[.fff]]" with an optional "Z" or "+HH:MM"/"-HH:MM". The
// wall time is local; `zoneSeconds` holds the written zone's offset, if any.
struct ScriptMoment {
    int64_t localMillis = 0;  // the written wall time, as milliseconds since 1970-01-01 00:00
    std::optional<int> zoneSeconds;
};
std::optional<ScriptMoment> ParseScriptMoment(const std::string& text);
