/*
 * Drives the practice range by injected touches and engine steps. Press, MoveTo and Release step
 * nothing themselves, so a frame must follow before the game reacts. They share the finger's last
 * position, where Release lifts it. ShootOnce chains them and judges the shot by newly booked
 * grades.
 */
#include "ShotScene.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

ShotScene::ShotScene(const ShotSceneOptions& options) : range_(options) {
    engine::RectTransform* canvas = engine::UI::CreateObject("Canvas");
    canvas->gameObject()->AddComponent<engine::Canvas>();
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    canvas_ = canvas;
}

GameObject* ShotScene::AddUiBlocker(Vector2 center, Vector2 size) {
    engine::RectTransform* rt = engine::UI::CreateObject("Blocker", canvas_);
    rt->SetSizeDelta(size);
    rt->SetPosition(Vector3(center.x, center.y, 0.0f));
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject();
}

void ShotScene::Press(Vector2 at) {
    finger_ = at;
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
}

void ShotScene::MoveTo(Vector2 at) {
    finger_ = at;
    engine::Input::InjectTouch(0, engine::TouchPhase::Moved, at);
}

void ShotScene::Release() {
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, finger_);
}

void ShotScene::Frame(float dt) {
    engine::Engine::Step(dt);
}

void ShotScene::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
}

// A condition that already holds still costs one frame; maxFrames 0 gives false without stepping.
bool ShotScene::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        engine::Engine::Step(dt);
        if (done()) return true;
    }
    return false;
}

std::optional<int> ShotScene::ShootOnce(Vector2 drag, int holdFrames, int maxFrames) {
    int readyBefore = readyCount();
    size_t bookedBefore = rules().booked.size();
    Press(kPlayPoint);
    // Each wait has its own limit, so the defaults allow 3000 + 1 + 3000 frames.
    if (!StepUntil([this] { return shooter()->cameraFollowPos; }, maxFrames)) return std::nullopt;
    // A drag of (0, -200) puts the finger at (540, 760); a zero drag sends no move.
    if (drag != Vector2::zero()) MoveTo(kPlayPoint + drag);
    Frames(holdFrames);
    Release();
    if (!StepUntil([&] { return readyCount() > readyBefore; }, maxFrames)) return std::nullopt;
    // Without a new entry, back() would give an older shot's grade or read an empty list.
    if (rules().booked.size() <= bookedBefore) return std::nullopt;
    return rules().booked.back();
}
