#pragma once
// The answer of a paid nation change ("country/replace"): the new balances and the nation with what the
// next change costs.
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"

struct CountryData {
    std::string name;  // the nation's code
    int count = 0;     // free changes left
    int cost = 0;      // cash price of a change
};
JSON_RECORD(CountryData, name, count, cost)

struct NationData {
    long long coin = 0;
    long long cash = 0;
    CountryData country;
};
JSON_RECORD(NationData, coin, cash, country)

using NationCondom = Envelope<NationData>;
