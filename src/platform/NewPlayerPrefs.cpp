/*
 * Fills in missing preference keys when the component awakes, then runs a one-second timer that
 * lowers a stored counter. CounterTimer and SaveCount share unsaved_seconds_, the number of ticks
 * not yet saved by this class; it decides when a tick saves and whether a pause, quit or destroy
 * has anything to write.
 */
#include "platform/NewPlayerPrefs.h"

#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kBonusTime = "BONUS_TIME";

// A stored value is kept whatever it is, including 0.
void DefaultInt(const char* key, int value) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
}

void DefaultString(const char* key, const char* value) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, value);
}

// Gives "240!1,0;2,0;" and so on up to "240,0", with no semicolon at the end. The default of
// CURRENT_LEVEL_ has the same shape for one level.
std::string AllLevelsUnlocked() {
    std::string text = "240!";
    for (int level = 1; level <= 240; ++level) {
        if (level > 1) text += ";";
        text += std::to_string(level) + ",0";
    }
    return text;
}

}  // namespace

void NewPlayerPrefs::Awake() {
    level_str = AllLevelsUnlocked();
    DefaultInt("SHOOT11", 0);
    DefaultInt("M_TOTALWIN", 0);
    DefaultInt("M_TOTALPLAY", 0);
    DefaultInt("M_TOTAL_TWO_ROUND_VICTORY", 0);
    DefaultInt("SELECTED_HEAD_FRAME", 0);
    DefaultInt("SELECTED_HEAD", 1);
    DefaultString("SELECTED_FLAG", "AC");
    DefaultInt("CURRENTBOW", 101);
    DefaultInt("CURRENTARROW", 201);
    DefaultInt("CURRENTSIGHT", 301);
    DefaultString("CURRENT_LEVEL_", "1!1,0");
    DefaultInt("MULTIPLAYER_WIN_COUNT", 0);
    DefaultInt("UPGRADE_COUNTER_MASTER_CHEST_1", 1);
    DefaultInt("UPGRADE_COUNTER_MASTER_CHEST_2", 1);
    DefaultInt("UPGRADE_COUNTER", 1);
}

void NewPlayerPrefs::Start() {
    // Must come before the timer starts, because CounterTimer reads a missing key as 0 and would
    // count on from -1.
    DefaultInt(kBonusTime, 3600);
    InvokeRepeating("CounterTimer", 1.0f, 1.0f, [this] { CounterTimer(); });
}

void NewPlayerPrefs::CounterTimer() {
    const int count = PlayerPrefs::GetInt(kBonusTime, 0) - 1;
    // From 3600, the first nine ticks store 3599 to 3591 unsaved and the tenth saves 3590.
    if (++unsaved_seconds_ < kSaveEverySeconds) {
        PlayerPrefs::SetIntUnsaved(kBonusTime, count);
        return;
    }
    unsaved_seconds_ = 0;
    PlayerPrefs::SetInt(kBonusTime, count);
}

void NewPlayerPrefs::SaveCount() {
    // Keeps a quit or destroy right after a pause from writing the same count again.
    if (unsaved_seconds_ == 0) return;
    unsaved_seconds_ = 0;
    // The value the store holds, written unless another save took it along already.
    PlayerPrefs::SetInt(kBonusTime, PlayerPrefs::GetInt(kBonusTime, 0));
}

void NewPlayerPrefs::OnApplicationPause(bool paused) {
    // A paused app may be killed without notice; the engine lets queued saves land right after.
    if (paused) SaveCount();
}

void NewPlayerPrefs::OnApplicationQuit() {
    SaveCount();
}

void NewPlayerPrefs::OnDestroy() {
    SaveCount();
}
