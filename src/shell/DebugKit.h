/*
 * Offers the usual log calls as empty static functions, so code that logs through them compiles
 * and prints nothing.
 */
#pragma once
// Log calls that are switched off: every operation does nothing.
#include <exception>
#include <string>

#include "engine/Object.h"

class DebugKit {
public:
    // The text is dropped, but the caller's argument expression is still evaluated, so a joined
    // message may still cost its building.
    static void Log(const std::string&) {}
    // The object pointer is never read, so null is fine.
    static void Log(const std::string&, const engine::Object*) {}
    static void LogError(const std::string&) {}
    static void LogError(const std::string&, const engine::Object*) {}
    static void LogWarning(const std::string&) {}
    static void LogWarning(const std::string&, const engine::Object*) {}
    static void LogException(const std::exception&) {}
    static void LogException(const std::exception&, const engine::Object*) {}
    static void LogAssertion(const std::string&) {}
    static void LogAssertion(const std::string&, const engine::Object*) {}
};
