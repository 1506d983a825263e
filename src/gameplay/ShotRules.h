#pragma once
// What the shooting core (shooter, arrow, shot camera) uses of the rules object of the mode being played:
// the campaign rules while GameShare::IsPvpMode() is false, the duel rules otherwise. A mode installs its
// rules before it creates the shooter; until then the basic records below stand in (their values are
// plain fields, which is also what tests set).
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "gameplay/OneShotData.h"

class Target;

class CampaignShotRules {
public:
    virtual ~CampaignShotRules() = default;
    // The level record's target distance, metres.
    virtual float TargetDistance() = 0;
    // Wind strength of the current arrow (0 to 5) and its side (1 pushes the aiming ray to +x, 0 to -x).
    virtual float Wind() = 0;
    virtual int WindDir() = 0;
    // One arrow used.
    virtual void Shoot() = 0;
    // Books one arrow's grade.
    virtual void OneShootResult(int grade) = 0;
    virtual int CurBull() = 0;
    virtual void SetCurBull(int grade) = 0;
    // The aim item is armed: the next arrow goes to the target's centre.
    virtual bool HaveAim() = 0;
    virtual void SetHaveAim(bool armed) = 0;
    // The gift level.
    virtual bool IsSpLevel() = 0;
    // The level's target.
    virtual Target* CurTarget() = 0;
};

class DuelShotRules {
public:
    virtual ~DuelShotRules() = default;
    virtual float GetTargetDistance() = 0;
    virtual float Wind() = 0;
    virtual int WindDir() = 0;
    virtual bool IsMyTurn() = 0;
    // Index of the player on turn, and of the local player.
    virtual int turn() = 0;
    virtual int my_index() = 0;
    // The shot record of the player on turn, stored by the shooter at release.
    virtual void SetCurrentGrade(std::shared_ptr<OneShotData> grade) = 0;
    virtual std::shared_ptr<OneShotData> GetSelfCurrentGrade() = 0;
    virtual std::shared_ptr<OneShotData> GetOppCurrentGradeLocal() = 0;
    // Grade of the arrow in the air.
    virtual int CurGrade() = 0;
    virtual void SetCurGrade(int grade) = 0;
    // The local player's target and the opponent's.
    virtual Target* CurTarget1() = 0;
    virtual Target* CurTarget2() = 0;
    // Set (1 to 3, then the shoot-off) and shot within the set.
    virtual int round() = 0;
    virtual int turnCount() = 0;
    virtual void CalcBigScore() = 0;
    virtual int Player1WonSet() = 0;
    virtual int Player2WonSet() = 0;
    virtual int GetTotalRoundsChallenge() = 0;
    virtual void SetWillShootOff(bool on) = 0;
};

// Plain campaign rules: the values are fields; booked grades are kept in order.
class BasicCampaignRules : public CampaignShotRules {
public:
    float targetDistance = 10.0f;
    float wind = 0.0f;
    int windDir = 0;
    int arrowsUsed = 0;
    int curBull = 0;
    bool haveAim = false;
    bool spLevel = false;
    engine::Handle<Target> target;
    std::vector<int> booked;

    float TargetDistance() override { return targetDistance; }
    float Wind() override { return wind; }
    int WindDir() override { return windDir; }
    void Shoot() override { ++arrowsUsed; }
    void OneShootResult(int grade) override {
        curBull = grade;
        booked.push_back(grade);
    }
    int CurBull() override { return curBull; }
    void SetCurBull(int grade) override { curBull = grade; }
    bool HaveAim() override { return haveAim; }
    void SetHaveAim(bool armed) override { haveAim = armed; }
    bool IsSpLevel() override { return spLevel; }
    Target* CurTarget() override { return target.Get(); }
};

// Plain duel rules: the values are fields; the two players' current records are kept by index 1 and 2.
class BasicDuelRules : public DuelShotRules {
public:
    float targetDistance = 18.0f;
    float wind = 0.0f;
    int windDir = 0;
    int turnIndex = 1;
    int myIndex = 1;
    int curGrade = 0;
    int roundNo = 1;
    int turnNo = 1;
    int player1WonSet = 0;
    int player2WonSet = 0;
    int totalRounds = 3;
    bool willShootOff = false;
    int bigScoreCalls = 0;
    engine::Handle<Target> target1;
    engine::Handle<Target> target2;
    std::shared_ptr<OneShotData> grades[2];

    float GetTargetDistance() override { return targetDistance; }
    float Wind() override { return wind; }
    int WindDir() override { return windDir; }
    bool IsMyTurn() override { return turnIndex == myIndex; }
    int turn() override { return turnIndex; }
    int my_index() override { return myIndex; }
    void SetCurrentGrade(std::shared_ptr<OneShotData> grade) override { Slot(turnIndex) = std::move(grade); }
    std::shared_ptr<OneShotData> GetSelfCurrentGrade() override { return Slot(myIndex); }
    std::shared_ptr<OneShotData> GetOppCurrentGradeLocal() override { return Slot(myIndex == 1 ? 2 : 1); }
    int CurGrade() override { return curGrade; }
    void SetCurGrade(int grade) override { curGrade = grade; }
    // Unset: the duel's own targets (OneVsOneGameConfig).
    Target* CurTarget1() override;
    Target* CurTarget2() override;
    int round() override { return roundNo; }
    int turnCount() override { return turnNo; }
    void CalcBigScore() override { ++bigScoreCalls; }
    int Player1WonSet() override { return player1WonSet; }
    int Player2WonSet() override { return player2WonSet; }
    int GetTotalRoundsChallenge() override { return totalRounds; }
    void SetWillShootOff(bool on) override { willShootOff = on; }

private:
    std::shared_ptr<OneShotData>& Slot(int index) { return grades[index == 2 ? 1 : 0]; }
};

class ShotRules {
public:
    // The installed rules, else a basic record (kept until Engine::Reset).
    static CampaignShotRules& Campaign();
    static DuelShotRules& Duel();
    // A null pointer goes back to the basic record.
    static void SetCampaign(std::shared_ptr<CampaignShotRules> rules);
    static void SetDuel(std::shared_ptr<DuelShotRules> rules);
};
