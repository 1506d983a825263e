#pragma once
// A social profile as a profile-name lookup reports it.
#include <string>

struct FBInfo {
    std::string id;
    std::string name;
    std::string gender;
    std::string email;
    std::string birthday;
};
