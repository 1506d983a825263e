#pragma once
// The frame of a mode that shoots (campaign level, tutorial, the duels): on top of the mode controller's
// loading and close, the main camera carries the shot camera (FollowTarget) from the controller's creation
// until it ends, the camera waits at a start pose and flies in to the range, and a touch starts play.
#include <functional>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "gameplay/GameModeController.h"

class FollowTarget;

class ShotModeController : public GameModeController {
public:
    // The camera's turn before the fly-in.
    static constexpr engine::Vector3 kStartEuler{9.88f, -15.7f, 0.0f};

    // The main camera's transform, taken at creation.
    engine::Handle<engine::Transform> ShootCamera;

    // The camera tagged "MainCamera"; made (and kept over scene changes) when the scene has none.
    static engine::Camera* MainCamera();
    // Mouse button 0 went down this frame, or the first touch is in its began phase.
    static bool IsTouchDown();
    // An asynchronous load by path; the asset (or null) lands in `*into`.
    static engine::Routine LoadInto(std::string path, std::shared_ptr<std::shared_ptr<engine::Asset>> into);

    void Awake() override;
    void OnDestroy() override;

protected:
    FollowTarget* ShotCamera() const { return follow_.Get(); }
    // The camera at `startPos`, turned by kStartEuler.
    void PlaceCameraAtStart(const engine::Vector3& startPos);
    // The 1.5 s fly-in to `sightPos`, turning to face +z (or to `euler`); `done` runs when the turn ends.
    void FlyIn(const engine::Vector3& sightPos, std::function<void()> done);
    void FlyIn(const engine::Vector3& sightPos, const engine::Vector3& euler, std::function<void()> done);
    // The camera given back: its tweens killed and the shot camera removed. Also when the controller is
    // ended without its close message, so that a second shot camera never answers twice.
    void ReleaseCamera();
    void OnClose() override { ReleaseCamera(); }

private:
    engine::Handle<FollowTarget> follow_;
};
