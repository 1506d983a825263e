#pragma once
// Plays a duel against a recorded opponent headless as a player would, for tests and benchmarks: it enters
// the duel as the matchmaking does (the arena's row, the recording completed, the opening seat chosen), and
// on each of the player's turns shoots the next arrow of its plan through the shooter's real touch input
// (an ArcherBot) once the shot clock runs, or leaves it to the clock. It stops when the duel has closed its
// scene (the end of a decided duel, or a forfeit) or the time allowed has passed. The caller provides the
// game around it (configuration and player data loaded, the window root, a scene root and the resource
// answers).
#include <functional>
#include <string>
#include <vector>

#include "duel/ChallengeRecords.h"

class DuelBot {
public:
    enum class Arrow { Aimed, Straight, TimeOut };
    struct Outcome {
        // The scene closed within the time allowed.
        bool ended = false;
        int ownSets = 0;
        int oppSets = 0;
        // The set the duel ended in (4 the shoot-off), and the grades of both sides' arrows in order.
        int round = 0;
        std::vector<int> ownGrades;
        std::vector<int> oppGrades;
        int frames = 0;
        std::string Describe() const;
    };
    using Stepper = std::function<void(float dt)>;

    static constexpr float kStep = 1.0f / 60.0f;
    // Longer than any duel takes (three sets and a shoot-off with every clock run out).
    static constexpr float kDuelSeconds = 400.0f;

    // The arrows of the player in order; the last one stands for every later arrow.
    explicit DuelBot(std::vector<Arrow> plan) : plan_(std::move(plan)) {}

    // The duel is entered (false when the arena or the recording is missing).
    static bool Enter(int arena, int recording, int openingSeat);
    Outcome Play(int arena, int recording, int openingSeat, const Stepper& step = {}, float dt = kStep);
    // A friend challenge against the record, entered as the login flow enters it (the record made playable
    // first; false when it is refused).
    static bool EnterChallenge(DataPvpData record);
    Outcome PlayChallenge(DataPvpData record, const Stepper& step = {}, float dt = kStep);
    // Frames of dt until `done` or the duel's scene has closed, shooting on the player's turns; the frames
    // run are counted into `frames`.
    bool Run(const std::function<bool()>& done, float seconds, int& frames, const Stepper& step = {},
             float dt = kStep);

private:
    Arrow Next() const;
    Outcome PlayEntered(const std::function<bool()>& enter, const Stepper& step, float dt);

    std::vector<Arrow> plan_;
    size_t shot_ = 0;
};
