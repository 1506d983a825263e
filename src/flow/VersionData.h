#pragma once
// The server's version answer: the newest build and where the localisation table and the update package
// are.
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"

struct VersionData {
    int Major_Version_Number = 0;
    int Minor_Version_Number = 0;
    int Revision_Number = 0;
    int Build_Number = 0;
    std::string multilingual_url;
    int multilingual_version = 0;
    std::string apk_url;

    // Major.Minor.Revision
    std::string GetVersionCompareStr() const {
        return std::to_string(Major_Version_Number) + "." + std::to_string(Minor_Version_Number) + "." +
               std::to_string(Revision_Number);
    }
};
JSON_RECORD(VersionData, Major_Version_Number, Minor_Version_Number, Revision_Number, Build_Number,
            multilingual_url, multilingual_version, apk_url)

using VersionCondom = Envelope<VersionData>;
