#pragma once
// The owned equipment and its file persistentDataPath() + "/ownData.txt", shared by every account on
// the device.
#include <string>
#include <vector>

#include "engine/Json.h"

struct OwnItem {
    int id = 0;   // current level row: category id * 100 + level
    int exp = 0;  // experience cards towards the next level
    int cate_id = 0;
};
JSON_RECORD(OwnItem, id, exp, cate_id)

struct OwnData {
    std::vector<OwnItem> items;

    static std::string FilePath();
    // Always leaves a usable record in `out`: the file's items, or a fresh record (the starting items)
    // when the file is missing or cannot be read. False (with an error logged) for an unreadable file.
    static bool ReadFromDisk(OwnData& out);
    // Puts the starting items 10101, 20101 and 30101 (exp 1 each) into an empty record.
    void Init();
    // False (logged) when the file could not be written.
    bool WriteToDisk() const;
    std::string Tojson() const;
};
JSON_RECORD(OwnData, items)
