/*
 * Prepares the main camera for a shooting mode and gives it back at the end. Awake attaches the
 * shot camera before the base class starts, PlaceCameraAtStart and FlyIn move the view, and
 * ReleaseCamera undoes the setup on close or destruction, whichever comes first.
 */
#include "gameplay/ShotModeController.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "gameplay/FollowTarget.h"

engine::Camera* ShotModeController::MainCamera() {
    if (engine::Camera* cam = engine::Camera::main()) return cam;
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    // Camera::main looks for this tag, so the next call finds this camera instead of making
    // another.
    go->SetTag("MainCamera");
    engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<engine::Camera>();
}

bool ShotModeController::IsTouchDown() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

// Path and target cell are taken by value so that the coroutine keeps them alive across the wait.
engine::Routine ShotModeController::LoadInto(std::string path,
                                             std::shared_ptr<std::shared_ptr<engine::Asset>> into) {
    auto request = engine::Resources::LoadAsync(path);
    co_await engine::WaitFor(request);
    *into = request->asset();
}

void ShotModeController::Awake() {
    engine::Camera* cam = MainCamera();
    ShootCamera = cam->transform();
    follow_ = cam->gameObject()->AddComponent<FollowTarget>();
    GameModeController::Awake();
}

void ShotModeController::OnDestroy() {
    GameModeController::OnDestroy();
    // After a normal close this finds the follow handle empty and has no shot camera left to
    // remove.
    ReleaseCamera();
}

void ShotModeController::PlaceCameraAtStart(const engine::Vector3& startPos) {
    engine::Transform* cam = ShootCamera.Get();
    if (!cam) return;
    cam->SetPosition(startPos);
    cam->SetLocalEulerAngles(kStartEuler);
}

void ShotModeController::FlyIn(const engine::Vector3& sightPos, std::function<void()> done) {
    FlyIn(sightPos, engine::Vector3::zero(), std::move(done));
}

void ShotModeController::FlyIn(const engine::Vector3& sightPos, const engine::Vector3& euler,
                               std::function<void()> done) {
    engine::Transform* cam = ShootCamera.Get();
    // With the camera gone nothing starts and `done` is not called.
    if (!cam) return;
    constexpr float kFlyInTime = 1.5f;
    engine::DOMove(cam, sightPos, kFlyInTime)->SetEase(engine::Ease::OutSine);
    // Fast takes the shorter way round: from a yaw of -15.7 to 0 it turns 15.7 degrees, not 344.3.
    engine::DORotate(cam, euler, kFlyInTime, engine::RotateMode::Fast)
        ->SetEase(engine::Ease::OutSine)
        ->OnComplete(std::move(done));
}

void ShotModeController::ReleaseCamera() {
    if (engine::Transform* t = ShootCamera.Get()) engine::DOKill(t);
    if (FollowTarget* f = follow_.Get()) engine::Object::Destroy(f);
    follow_.Reset();
}
