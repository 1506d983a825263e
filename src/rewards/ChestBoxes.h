#pragma once
// The chest panel's data: the free chest, the master chest and the four chest slots in the reward cache,
// the card clock they count on, and the device's own record of them.
//
// The record ("chest_<user_id>.txt" in the data folder, a crash-safe save with its last good copy) holds
// what the device last knew: the game server's chest info when it answered, changed by every unlock,
// opening, video cut and won chest since. The chest refresh uses it whenever the server's chest info cannot
// be had, so an opened chest never comes back and a chest won in a duel shows in its slot. The shipped
// "chest" answer seeds it on a fresh install only.
//
// Times on the card clock are kept as remaining seconds at the wall-clock moment of writing ("saved_at",
// Unix seconds); reading moves the running timers on by the wall time since then (none when the clock went
// back) and restarts the card clock.
//
// Restarting the card clock for an unlock shifts the values counted on it (the running slot timers and the
// free and master chest times) by the same whole seconds, so their remaining times do not change.
#include <cstdint>
#include <optional>
#include <string>

#include "data/Grant.h"
#include "data/RewardData.h"
#include "rewards/RewardAnswerRecords.h"

struct LocalBoxData {
    int64_t saved_at = 0;
    BoxData data;
};
JSON_RECORD(LocalBoxData, saved_at, data)

class ChestBoxes {
public:
    // The record's path for the logged-in player; nullopt (logged) for an id that names no file.
    static std::optional<std::string> RecordPath();

    // Puts the data into the cache (the master chest's progress is the local win count) and restarts the
    // card clock.
    static void Store(BoxData data);
    // Whether the cache holds the panel's data.
    static bool Cached();
    // The record as it stands now, or the shipped "chest" answer when there is none yet; false when the
    // record is damaged with no usable copy (the shipped chests would bring opened ones back), or the seed
    // is refused.
    static bool LoadLocal(BoxData& out);
    // Writes the cache's data to the record.
    static bool SaveLocal();
    // The record's content on disk is settled by `grant` (an opening): a last good copy of the record that
    // still offers the opened chest is never read back.
    static void SettledBy(Grant& grant);

    // Restarts the card clock, the running timers on it keeping their remaining times.
    static void RestartCardClock();
    // Seconds left of a slot's running timer (coolDown minus the card clock).
    static float Remaining(const PvpBoxData& slot);

    // The first slot record at the position, or null.
    static PvpBoxData* Find(int position);
    // Replaces the record at the record's position, or adds it.
    static void Put(const PvpBoxData& slot);
    // Removes the first record at the position.
    static void Remove(int position);
    // A record at another position is counting down (started, time left).
    static bool IsAnyCardCounting(int position);

    // A fresh locked chest of that quality for a won chest's slot.
    static PvpBoxData WonChest(const RewardBox& box);
    // Adds the chests won in the last duel to their empty slots; true when one was added.
    static bool AddWonChests();
};
