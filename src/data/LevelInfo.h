#pragma once
// One campaign level's configuration (the resource "levels/level_<n>") and its saved result.
#include <string>

#include "engine/Json.h"

struct LevelInfo {
    int levelId = 1;
    int sceneId = 1;                   // range template "prefab/cj/scene-<sceneId>"
    int hitChance = 5;                 // arrows
    std::string TargetType = "Basic";  // target template "prefab/Target/Target_<TargetType>"
    float TargetDistance = 10;         // metres
    int taskOneScore = 10;
    int taskTwoType = 1;  // 1 points, 2 hits on ring 9 or better, 3 ring 10 or better, 4 bull's eyes
    int taskTwoNum = 10;
    int taskThreeType = 1;
    int taskThreeNum = 10;
    float targetMoveSpeed = 1;
    int unlockStar = 0;
    float TargetOffset = 0;
    float WindMin = 0;
    float WindMax = 0;
};
JSON_RECORD(LevelInfo, levelId, sceneId, hitChance, TargetType, TargetDistance, taskOneScore, taskTwoType,
            taskTwoNum, taskThreeType, taskThreeNum, targetMoveSpeed, unlockStar, TargetOffset, WindMin,
            WindMax)

// A level's result. Only id and Star are saved; the rest lives for the run.
struct LevelData {
    int id = 0;
    int Star = 0;
    int Score = 0;
    bool OneComplete = false;
    bool TwoComplete = false;
    bool ThreeComplete = false;

    LevelData() = default;
    LevelData(int levelId, int stars, int score) : id(levelId), Star(stars), Score(score) {}
};
