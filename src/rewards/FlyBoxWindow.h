#pragma once
// The chests won in the last duel flying into their home slots (window FlyBox = 23, shown by Home's pop-up
// chain when DataCache::HaveNewBox). Every chest of DataCache::newBoxes flies at once from the middle of the
// screen along a curve that approaches its slot from the middle side, passes above it and drops in, shrinking
// to 0.3; each landing sends "PLAY_EFFECT" ("box_out"). When the last one has landed the list is emptied,
// the window closes for good and "Msg_BoxArrive" is sent once (also for an empty list, at once after the
// entry), on which the slots draw the new chests and the chain goes on. Nothing can skip it. An entry whose
// slot or quality lies outside 1..4 is skipped with a log line.
#include <array>
#include <memory>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"

class FlyBoxWindow : public BaseWindow {
public:
    engine::RectTransform* root = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, 4> sprites;
    // The slot anchors, by position - 1. Where the chest panel is live its slots are the anchors.
    std::array<engine::Transform*, 4> des{};
    float moveDuraiton = 1.5f;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<engine::GameObject*> boxes;
    // Canvas units that make one unit of the flight's offsets.
    float unit = 100.0f;

    // The approach points of a flight ending at D (world units of the flight's offsets, see `unit`).
    static std::array<engine::Vector3, 3> ApproachPath(const engine::Vector3& d, float unit);

protected:
    void OnEnter() override;
    void OnDidEnter() override;

private:
    engine::Routine Fly();
};
