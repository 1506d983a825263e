#pragma once
// The rules object of the campaign level being played: the level's record and the next one's, the arrows
// left, the booked grades with the three tasks judged after each arrow, the stars of a won run, and the two
// per-arrow inputs of the shot (wind and aim item). The shooting core reads it through SingleGameShotRules,
// which the campaign and tutorial controllers install.
//
// Task types: 1 score >= n, 2 hits of ring 9 or better >= n, 3 ring 10 or better >= n, 4 bull's eyes >= n.
// Task one is type 1 with taskOneScore; a type outside 1..4 is never done.
#include <memory>
#include <string>

#include "data/ConfigRecords.h"
#include "data/LevelInfo.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "gameplay/SoloShotRules.h"

class Breath;
class Gift;
class Target;

class SingleGameConfig {
public:
    // The gift level's id.
    static constexpr int kGiftLevelId = 999;

    // Created on first use, never destroyed.
    static SingleGameConfig* GetInstance() {
        static SingleGameConfig instance;
        return &instance;
    }
    // Everything back to a fresh instance and the statics cleared (tests; also an engine reset hook).
    static void ResetForTests();
    // Makes the shooting core read this object (ShotRules::Use with a SingleGameShotRules).
    static void InstallShotRules();

    // Step time in seconds of the colour lights some levels carry.
    int ColorTime = 1;

    // The running level's target, gift box (nothing sets it), hand rig root and its draw animation.
    static inline engine::Handle<Target> CurTarget;
    static inline engine::Handle<Gift> CurGift;
    static inline engine::Handle<engine::Transform> Hand;
    static inline engine::Handle<Breath> HandBreath;

    // Never written; the level id is config->levelId.
    int LevelId = 0;
    // The saved result of this level when the run started, and the result of this run.
    LevelData data;
    LevelData CurData;
    // The record of the level being played (set before the level controller is made) and of the level after
    // it (null for the last level, or when its record is missing).
    static inline std::shared_ptr<LevelInfo> config;
    static inline std::shared_ptr<LevelInfo> nextConfig;
    // Arrows left.
    int HitNum = 0;
    // Grade of the last arrow, and the run's score (the sum of the non-negative grades).
    int CurBull = 0;
    int TotalBull = 0;
    int Coin = 0;
    // Booked grades of 0 or less, of 9 and better, of 10 and better, and X's.
    int MissNum = 0;
    int MoreThan9 = 0;
    int MoreThan10 = 0;
    int BullEye = 0;
    // The aim item is armed: the next arrow goes to the target's centre and scores an X.
    bool HaveAim = false;
    int red = 0;
    int yellow = 0;
    int blue = 0;
    // The equipped arrow's level record, taken at a run's start.
    ArrowLevel DefWind;
    // Wind strength of the current arrow, 0 to 5.
    float Wind = 0.0f;
    // 1 pushes the aiming ray towards +x, 0 towards -x.
    int WindDir = 0;

    // Starts a run of `config`: level start and every retry. A bought aim item that no arrow has used yet
    // stays armed (the player paid for it); only an arrow disarms it.
    void InitCurData();
    // One arrow used.
    void Shoot() { AddHit(-1); }
    // HitNum += n, then "Msg_HitNum".
    void AddHit(int n);
    // Books one arrow's grade ("Msg_BullNum") and judges the three tasks ("Msg_TaskComplte" n, once each).
    void OneShootResult(int grade);
    void TaskOneJudge();
    void TaskTwoJudge();
    void TaskThreeJudge();
    // False once all three tasks are done; otherwise whether arrows are left.
    bool CanShoot() const;
    // At least one task done: the level is won.
    bool AllComplete() const;
    // Closes a won run: stars from the tasks done, a better result saved, the next level unlocked, the
    // level-star text "CURRENT_LEVEL_" rewritten from the saved progress, and "Msg_UploadLevel" when
    // something was written and the player is logged in.
    void CalResult();
    bool IsSpLevel() const { return config && config->levelId == kGiftLevelId; }
    // Template paths of the level's target and range.
    std::string JianBa() const;
    std::string SelectCJ() const;

    // The gift level's booking (negative grades count, the miss and ring counters are not touched) and
    // result (misses judged at the end, nothing saved, the next level unlocked by the player's stars).
    void OneShootResultSp(int grade);
    void CalResultSp();

    // The level-star text of the saved progress: "<newest>!<id>,<stars>;..." in ascending level order, every
    // level number capped at the last level.
    static std::string LevelStarText();

private:
    SingleGameConfig() = default;
    // The task of a type is met by this run's counters.
    bool TaskMet(int type, int number) const;
};

// The shot rules of campaign levels and the tutorial, over SingleGameConfig.
class SingleGameShotRules : public SoloShotRules {
public:
    float TargetDistance() override;
    float Wind() override;
    int WindDir() override;
    int ColorTime() override;
    void Shoot() override;
    void OneShootResult(int grade) override;
    int CurBull() override;
    void SetCurBull(int grade) override;
    bool HaveAim() override;
    void SetHaveAim(bool armed) override;
    bool IsSpLevel() override;
    Target* CurTarget() override;
};
