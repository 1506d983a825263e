#pragma once
// The shot rules of the duel modes (the recorded-opponent duel, the friend challenge and the LAN duel) over
// the match state of OneVsOneGameConfig: two archers take turns at their own targets, the local one on the
// left (CurTarget1) and the opponent on the right (CurTarget2). The local shooter grades its shot on release
// and books it in the match state; each arrow flies only on its player's turn and takes its grade from the
// arrow booked in the current slot; a graded arrow or a miss is reported with "Msg_ScoreChange"; the camera
// returns to the side of the next shooter, and after the third set, with the set points level, it holds
// "Msg_Ready" for the shoot-off intro ("Msg_ShowShootOffAnim").
#include <memory>

#include "gameplay/OneShotData.h"
#include "gameplay/ShotRules.h"

class DuelShotRules : public ShotRules {
public:
    // The aim view on the local player's seat and on the opponent's.
    static constexpr engine::Vector3 kZoomMine{-6.95f, 1.71f, 0.1f};
    static constexpr engine::Vector3 kZoomOther{7.05f, 1.71f, 0.2f};

    // Installs a fresh set of duel rules.
    static void Install();

    // Recomputes the set points from the match's arrows.
    virtual void CalcBigScore();

    float TargetDistance() override;
    float Wind() override;
    int WindDir() override;
    Target* LocalTarget() override;
    Target* OpponentTarget() override;
    bool IsMyTurn() override;
    engine::Vector3 ZoomPosition(const engine::Vector3&) override { return IsMyTurn() ? kZoomMine : kZoomOther; }
    void OnAimed(const engine::Vector3& point, bool hit) override;
    bool TakesShot(int playerIndex) override;
    ArrowGrade GradeArrow(int playerIndex, Target* target, engine::Vector3& hitPos) override;
    void BookArrow(int grade) override;
    Target* StuckTarget(Target* own) override;
    void OnCameraAtTarget(bool afterTimeOut) override;
    CameraReturn OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) override;
    CameraPose NextArrowPose(const FollowTarget& camera) override;
};
