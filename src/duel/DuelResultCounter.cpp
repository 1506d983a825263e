/*
 * Keeps a count in the player preferences that wraps at ten and sends the attribution events on
 * the wrap.
 */
#include "duel/DuelResultCounter.h"

#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "platform/Statistics.h"

void DuelResultCounter::Count() {
    using engine::PlayerPrefs;
    const int total = PlayerPrefs::GetInt("totalPvp", 0) + 1;
    if (total < 10) {
        PlayerPrefs::SetInt("totalPvp", total);
        return;
    }
    // With 9 stored, total is 10, 0 is written back and the next block of ten begins.
    PlayerPrefs::SetInt("totalPvp", total - 10);
    Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_duels_played", "qx1kfu"));
    if (PlayerPrefs::GetInt("totalPvpCounted", 0) == 0) {
        PlayerPrefs::SetInt("totalPvpCounted", 1);
        Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_duels_played2", "qz1ylu"));
    }
}
