#pragma once
// Connects the server client to the player data: every request form reads the player's record, the build,
// the address lookup and the purchase in progress at the moment it is built (the two functions below are
// registered as HttpNetWork's sources).
#include <string>

#include "net/NetPlayerInfo.h"

// The request fields as the player data holds them now.
NetPlayerInfo PlayerInfoFromUserData();
// The LAN duel's result code: the one in use, else the next queued one; "" while no user is logged in.
std::string WifiVerifyCodeFromCache();
