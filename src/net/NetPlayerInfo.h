#pragma once
// What the server client reads of the player, the build and the other subsystems when it builds a form.
// The values are read through HttpNetWork's registered sources at the moment each form is built.
#include <functional>
#include <string>

struct NetPlayerInfo {
    // The player's record.
    std::string user_id;
    std::string facebook_name;  // the display name
    std::string user_name;
    std::string facebook_id;
    std::string Adid;
    std::string Idfa;
    std::string GpsAdid;
    std::string signalId;
    std::string signalToken;
    std::string Sex;
    std::string Age;
    std::string Email;
    std::string connection_id;
    std::string oppoToken;
    std::string oppoSsoid;
    std::string tolvaId;
    std::string tolvaToken;
    // Equipment, picture and balance sent to the LAN host.
    std::string bow;
    std::string arrow;
    std::string sight;
    std::string head;
    std::string total_coin;

    // Build and device.
    std::string version;
    std::string branch;  // "GooglePlay", "AppStore", "OPPO" or "TOLVA"
    std::string device_info;
    std::string device_id;
    std::string platform;  // the run-time platform's name

    // Address lookup, WeChat and the running features.
    std::string ip_address;
    std::string country;
    std::string timezone = "null";
    std::string head_url = "null";  // the WeChat picture address when WeChat is supported
    std::string curPayOder;         // the purchase in progress
    std::string curPayIdentifier;
    std::string challenge_id;  // the friend challenge being played
    std::string my_index;      // this phone's player index in the LAN duel
    std::string entry_id;      // the arena entry of the LAN duel
};
