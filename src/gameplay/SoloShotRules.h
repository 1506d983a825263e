#pragma once
// The shot rules of one archer shooting alone at one target (campaign levels, the tutorial, the practice
// range): the arrow is graded where it lands on the target, with the aim item putting it in the centre, and
// booked by its grade as it arrives (a miss when the camera has reached the target); the camera has one ready
// pose. A mode gives the level's state below; everything the shooting core asks follows from it.
#include "gameplay/ShotRules.h"

class SoloShotRules : public ShotRules {
public:
    // One arrow used.
    virtual void Shoot() = 0;
    // Books one arrow's grade.
    virtual void OneShootResult(int grade) = 0;
    // Grade of the last arrow.
    virtual int CurBull() = 0;
    virtual void SetCurBull(int grade) = 0;
    // The aim item is armed: the next arrow goes to the target's centre.
    virtual bool HaveAim() = 0;
    virtual void SetHaveAim(bool armed) = 0;
    // The gift level: the aim item is not spent there and the camera shows the gift shelf.
    virtual bool IsSpLevel() = 0;
    // The level's target.
    virtual Target* CurTarget() = 0;

    Target* LocalTarget() override { return CurTarget(); }
    void OnAimed(const engine::Vector3& point, bool hit) override;
    void OnRelease() override { Shoot(); }
    ArrowGrade GradeArrow(int playerIndex, Target* target, engine::Vector3& hitPos) override;
    void BookArrow(int grade) override { OneShootResult(grade); }
    bool WideTargetView() override { return IsSpLevel(); }
    void OnCameraAtTarget(bool afterTimeOut) override;
    CameraReturn OnCameraGoBack(const FollowTarget& camera, std::optional<int> side) override;
    CameraPose NextArrowPose(const FollowTarget& camera) override;
};
