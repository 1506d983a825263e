#pragma once
// Writes the default values of older preference keys when they are missing, and counts the preference
// "BONUS_TIME" down by one every second for as long as it lives (from 3600 when missing; no lower bound).
// The count goes to the file every kSaveEverySeconds, with any other save of the preferences, and when the
// app pauses or quits or the component goes: not with a synced write a second. A crash sets the count back
// by less than kSaveEverySeconds; it resumes from the file at the next start.
#include <string>

#include "engine/Component.h"

class NewPlayerPrefs : public engine::MonoBehaviour {
public:
    // A level-progress text unlocking all 240 levels (nothing reads it).
    std::string level_str;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void CounterTimer();

    static constexpr int kSaveEverySeconds = 10;

private:
    // Writes a count not saved yet.
    void SaveCount();
    int unsaved_seconds_ = 0;
};
