#pragma once
// Developer-only components (FPSDisplayer, deletePrefs, test) act only in builds whose setting
// "developer_tools" is true; it is false unless a build turns it on, so no player meets them.
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace DeveloperTools {

inline constexpr const char* kSetting = "developer_tools";

inline bool Enabled() {
    return engine::Settings::GetBool(kSetting, false);
}

// True when the tool may act; otherwise logs that it is switched off.
inline bool Allow(const std::string& tool) {
    if (Enabled()) return true;
    engine::Debug::LogWarning(tool +
                              " is a developer tool and does nothing: the setting developer_tools is off");
    return false;
}

}  // namespace DeveloperTools
