#pragma once
// An opponent recording: one of the twenty resource answers "matchplayer1" .. "matchplayer20", a match
// another archer once shot, replayed by the scripted opponent of a duel. The keys are the field names
// (misspelt "vaild" included: the recordings carry it so).
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/Json.h"
#include "data/NetBaseData.h"

// Who shot the recording. The gear is replaced by random gear in the duel.
struct OppInfoData {
    std::string name;
    std::string country;
    std::string icon_url;
    int head_id = 0;
    int equip_bow = 0;
    int equip_arrow = 0;
    int equip_sight = 0;
};
JSON_RECORD(OppInfoData, name, country, icon_url, head_id, equip_bow, equip_arrow, equip_sight)

// One set of the recording (index 3 the shoot-off): whether its arrows are present, and each arrow's
// distance from the target centre in shooting order (two for a set, one for the shoot-off).
struct OneRoundData {
    bool vaild = false;
    std::vector<float> shots;
};
JSON_RECORD(OneRoundData, vaild, shots)

struct PvpData {
    OppInfoData opp_info;
    // Sets 1 to 3 and the shoot-off.
    std::vector<OneRoundData> rounds;
    TargetData target;
    // Per set and the shoot-off: the target distance in metres and the signed wind speed.
    std::vector<OneRoundState> status;
};
JSON_RECORD(PvpData, opp_info, rounds, target, status)

using PvpCondom = Envelope<PvpData>;
