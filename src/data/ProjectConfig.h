#pragma once
// The build settings asset "ProjectSetting": version numbers and store channel. Its values are the
// settings "project_major", "project_minor", "project_revision", "project_build" and "project_channel"
// (a number 0..3 or the channel's name).
#include <string>

enum class AppChannel { GooglePlay = 0, AppStore = 1, OPPO = 2, TOLVA = 3 };

// "GooglePlay", "AppStore", "OPPO", "TOLVA".
const char* AppChannelName(AppChannel channel);

struct ProjectConfig {
    int Major_Version_Number = 2;
    int Build_Number = 2;
    AppChannel Channel = AppChannel::OPPO;
    int Minor_Version_Number = 0;
    int Revision_Number = 0;

    // Major.Minor.Revision.Build
    std::string GetVersionName() const;
    // Major.Minor.Revision
    std::string GetVersionCompareStr() const;
    AppChannel GetChannel() const { return Channel; }

    // The asset as the settings give it; absent settings keep the new-asset values above.
    static ProjectConfig Load();
};
