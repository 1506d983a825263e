#pragma once
// Plays campaign levels headless as a player would, for tests and benchmarks: it enters the level as the
// level info window's Play does, touches the screen to start play, shoots every arrow with an ArcherBot
// through the shooter's touch input, and stops when the level has ended in its win, lose or one-more-arrow
// window. The caller provides the game around it (configuration and player data loaded, the window root
// and a scene root); levels may be played one after another, each entry ending the level before.
//
// It reads only what a player sees or what the level's own objects publish: the running controller and
// its shooter, the level's target, the current wind, the rules' stars and score.
#include <functional>
#include <string>
#include <vector>

#include "ArcherBot.h"

class CampaignBot {
public:
    struct Outcome {
        int level = 0;
        // The level ended in a window within the time allowed.
        bool ended = false;
        // Won (the win window) with this many stars; the run's score either way.
        bool won = false;
        int stars = 0;
        int score = 0;
        // The grade of every booked arrow, in order.
        std::vector<int> grades;
        int frames = 0;
        // A line for reports: level, result, stars, score and grades.
        std::string Describe() const;
    };
    // Runs one frame of dt seconds; the default is engine::Engine::Step.
    using Stepper = std::function<void(float dt)>;

    static constexpr float kStep = 1.0f / 60.0f;
    // Longer than any level takes (load, fly-in, up to eight arrows with their camera flights).
    static constexpr float kLevelSeconds = 300.0f;

    explicit CampaignBot(ArcherBot::Style style) : style_(style) {}

    Outcome Play(int level, const Stepper& step = {}, float dt = kStep);

private:
    ArcherBot::Style style_;
};
