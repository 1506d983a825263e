#pragma once
// What the benchmarks that play the game share: a new player's game for each pass, and the two slowest
// frames of a run.
#include <string>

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

// CPU seconds of the calling thread: a machine busy with other work does not count against a frame.
double ThreadSeconds();
// What a slow frame was showing: the windows that are up, from the bottom layer, and the play scene's
// controller under them ("-" when nothing).
std::string Showing();

// Under callgrind started with --collect-atstart=no, counts only the frame numbered by the environment's
// ARCHERY_BENCH_COUNT_FRAME of the first pass that reaches it: call with `starting` true just before that
// frame's step and false after it. Frame numbers are the ones the benchmarks report for their worst frames.
void CountFrame(int frame, bool starting);

// The two slowest frames seen, with their frame numbers.
struct SlowFrames {
    double us[2] = {0, 0};
    int frame[2] = {-1, -1};
    std::string what[2];
    void Add(double t, int f, std::string shown = {}) {
        if (t > us[0]) {
            us[1] = us[0], frame[1] = frame[0], what[1] = std::move(what[0]);
            us[0] = t, frame[0] = f, what[0] = std::move(shown);
        } else if (t > us[1]) {
            us[1] = t, frame[1] = f, what[1] = std::move(shown);
        }
    }
};

}  // namespace bench
