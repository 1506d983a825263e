/*
 * Builds the version numbers and store channel from the settings, and formats them as text. Load
 * starts from the struct's defaults and replaces what the settings supply.
 */
#include "data/ProjectConfig.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Settings;

const char* AppChannelName(AppChannel channel) {
    switch (channel) {
        case AppChannel::GooglePlay:
            return "GooglePlay";
        case AppChannel::AppStore:
            return "AppStore";
        case AppChannel::OPPO:
            return "OPPO";
        case AppChannel::TOLVA:
            return "TOLVA";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "OPPO";
}

std::string ProjectConfig::GetVersionName() const {
    return std::to_string(Major_Version_Number) + "." + std::to_string(Minor_Version_Number) + "." +
           std::to_string(Revision_Number) + "." + std::to_string(Build_Number);
}

std::string ProjectConfig::GetVersionCompareStr() const {
    return std::to_string(Major_Version_Number) + "." + std::to_string(Minor_Version_Number) + "." +
           std::to_string(Revision_Number);
}

ProjectConfig ProjectConfig::Load() {
    ProjectConfig c;
    c.Major_Version_Number = Settings::GetInt("project_major", c.Major_Version_Number);
    c.Minor_Version_Number = Settings::GetInt("project_minor", c.Minor_Version_Number);
    c.Revision_Number = Settings::GetInt("project_revision", c.Revision_Number);
    c.Build_Number = Settings::GetInt("project_build", c.Build_Number);
    std::string channel = Settings::GetString("project_channel", "");
    if (!channel.empty()) {
        int number = -1;
        // A number is tried first, then a name: "1" gives AppStore, "TOLVA" matches at i = 3, and
        // "7" parses but fails the range check below, so OPPO stays.
        if (!engine::TryParseInt(channel, number)) {
            // The bound 3 is the last enumerator; a new channel needs it raised here and in the
            // range check.
            for (int i = 0; i <= 3; ++i)
                if (channel == AppChannelName(static_cast<AppChannel>(i))) number = i;
        }
        if (number >= 0 && number <= 3)
            c.Channel = static_cast<AppChannel>(number);
        else
            engine::Debug::LogWarning("ProjectConfig: unknown project_channel, using OPPO");
    }
    return c;
}
