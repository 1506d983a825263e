#pragma once
// What the benchmarks that play the game share: a new player's game for each pass, and the two slowest
// frames of a run.
namespace bench {

// Engine and preferences reset, a new empty data folder named after `name` in place of the previous
// pass's, the configuration loaded, the sound manager and the window root built, as start-up leaves them.
void FreshGame(const char* name);
// The resource answers, the game's clocks and a scene root, for passes that play a scene.
void AddResourceAnswers();
void AddClocks();
void AddSceneRoot();
// The last pass's data folder removed.
void RemoveScratchFolder();

// The two slowest frames seen, with their frame numbers.
struct SlowFrames {
    double us[2] = {0, 0};
    int frame[2] = {-1, -1};
    void Add(double t, int f) {
        if (t > us[0]) {
            us[1] = us[0], frame[1] = frame[0];
            us[0] = t, frame[0] = f;
        } else if (t > us[1]) {
            us[1] = t, frame[1] = f;
        }
    }
};

}  // namespace bench
