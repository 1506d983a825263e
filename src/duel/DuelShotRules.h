#pragma once
// The shot rules of the duel modes (the recorded-opponent duel, the friend challenge and the LAN duel): two
// archers take turns at their own targets, the local one on the left (target CurTarget1) and the opponent on
// the right (CurTarget2). The shooter grades its shot on release and stores the record; each arrow flies
// only on its player's turn and takes its grade from that record; a graded arrow or a miss is booked with
// "Msg_ScoreChange"; the camera returns to the side of the next shooter, and after the third set, with the
// set points level, it holds "Msg_Ready" for the shoot-off intro ("Msg_ShowShootOffAnim").
//
// The match state is kept here as plain values, set by the duel controller as the match goes on.
#include <memory>

#include "engine/Handle.h"
#include "gameplay/OneShotData.h"
#include "gameplay/ShotRules.h"

class DuelShotRules : public ShotRules {
public:
    // The aim view on the local player's seat and on the opponent's.
    static constexpr engine::Vector3 kZoomMine{-6.95f, 1.71f, 0.1f};
    static constexpr engine::Vector3 kZoomOther{7.05f, 1.71f, 0.2f};

    // The current set's target distance (metres) and wind.
    float targetDistance = 18.0f;
    float wind = 0.0f;
    int windDir = 0;
    // Whose shot it is (1 or 2), and the local player's index (2 only for the joiner of a LAN duel).
    int turn = 1;
    int my_index = 1;
    // Grade of the arrow in the air.
    int CurGrade = 0;
    // The set (1 to 3, 4 the shoot-off) and the shots taken in it.
    int round = 1;
    int turnCount = 0;
    int Player1WonSet = 0;
    int Player2WonSet = 0;
    // Sets in the challenger's record of a friend challenge.
    int totalRoundsChallenge = 3;
    bool willShootOff = false;
    // Set to pin other targets than the duel's own (OneVsOneGameConfig).
    engine::Handle<Target> target1;
    engine::Handle<Target> target2;

    Target* CurTarget1();
    Target* CurTarget2();
    // Stores the record of the player on turn for the current shot.
    void SetCurrentGrade(std::shared_ptr<OneShotData> grade);
    std::shared_ptr<OneShotData> GetSelfCurrentGrade();
    std::shared_ptr<OneShotData> GetOppCurrentGradeLocal();
    // Recomputes the set points from the match's records (the duel controller's; nothing here).
    virtual void CalcBigScore() {}
    int GetTotalRoundsChallenge() const { return totalRoundsChallenge; }

    float TargetDistance() override { return targetDistance; }
    float Wind() override { return wind; }
    int WindDir() override { return windDir; }
    Target* LocalTarget() override { return CurTarget1(); }
    Target* OpponentTarget() override { return CurTarget2(); }
    bool IsMyTurn() override { return turn == my_index; }
    engine::Vector3 ZoomPosition(const engine::Vector3&) override { return IsMyTurn() ? kZoomMine : kZoomOther; }
    void OnAimed(const engine::Vector3& point, bool hit) override;
    bool TakesShot(int playerIndex) override { return playerIndex == turn; }
    ArrowGrade GradeArrow(int playerIndex, Target* target, engine::Vector3& hitPos) override;
    void BookArrow(int grade) override;
    Target* StuckTarget(Target* own) override;
    void OnCameraAtTarget(bool afterTimeOut) override;
    CameraReturn OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) override;
    CameraPose NextArrowPose(const FollowTarget& camera) override;

private:
    std::shared_ptr<OneShotData>& Slot(int index) { return grades_[index == 2 ? 1 : 0]; }
    std::shared_ptr<OneShotData> grades_[2];
};
