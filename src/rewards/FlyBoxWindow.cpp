/*
 * Animates newly won chests from the middle of the screen into their slots, then closes the window
 * and announces the arrival. The builder loads the sprites and places fallback anchors; after the
 * entry OnDidEnter starts Fly, which takes over the live panel's slots, filters the cached list,
 * creates hidden images and runs all flights together. The cached list is emptied only after the
 * flights, and the arrival message goes out last.
 */
#include "rewards/FlyBoxWindow.h"

#include <string>

#include "data/DataCache.h"
#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "rewards/CardsWindow.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

// The side value points from the slot towards the middle; an x of 0 gets -1. With d = (-2, -5, 0)
// and u = 1 it is 1, and the points are (-1, -5, 0), (-1.5, -4.4, 0) and (-2, -5, 0).
std::array<engine::Vector3, 3> FlyBoxWindow::ApproachPath(const engine::Vector3& d, float u) {
    const float side = d.x < 0 ? 1.0f : -1.0f;
    return {engine::Vector3(d.x + side * u, d.y, d.z), engine::Vector3(d.x + side * 0.5f * u, d.y + 0.6f * u, d.z),
            d};
}

void FlyBoxWindow::OnEnter() {
}

void FlyBoxWindow::OnDidEnter() {
    StartCoroutine(Fly());
}

engine::Routine FlyBoxWindow::Fly() {
    // Each live slot replaces the anchor of the same index; a null slot leaves the builder's
    // anchor in place.
    if (CardsWindow* panel = CardsWindow::Live())
        for (int i = 0; i < 4; ++i)
            if (panel->slots[i]) des[i] = panel->slots[i]->transform();
    std::vector<RewardBox> flying;
    for (const RewardBox& box : DataCache::Instance()->newBoxes) {
        // Both numbers less 1 become array indexes below, so values outside 1 to 4 must not get
        // through.
        if (box.box_position < 1 || box.box_position > 4 || box.box_quality < 1 || box.box_quality > 4) {
            engine::Debug::LogWarning("FlyBoxWindow: a won chest for slot " + std::to_string(box.box_position) +
                                      " of quality " + std::to_string(box.box_quality) + " skipped");
            continue;
        }
        flying.push_back(box);
    }
    for (const RewardBox& box : flying) {
        engine::Image* chest = WindowFactory::AddImage("flyBox", root, {300, 300});
        chest->SetRaycastTarget(false);
        chest->SetSprite(sprites[box.box_quality - 1]);
        chest->transform()->SetLocalScale(engine::Vector3(0.1f, 0.1f, 0.1f));
        chest->gameObject()->SetActive(false);
        // The flight loop pairs boxes[i] with flying[i], so both lists must keep the same order.
        boxes.push_back(chest->gameObject());
    }
    // Targets are world positions, so the offsets are brought to world units too: a root scale of
    // 0.01 gives u = 1.
    const float u = unit * root->lossyScale().x;
    auto paths = engine::DOTween::Sequence();
    auto scales = engine::DOTween::Sequence();
    for (size_t i = 0; i < boxes.size(); ++i) {
        engine::Transform* t = boxes[i]->transform();
        t->SetLocalPosition(engine::Vector3::zero());
        const engine::Vector3 d = des[flying[i].box_position - 1] ? des[flying[i].box_position - 1]->position()
                                                                  : engine::Vector3::zero();
        const auto points = ApproachPath(d, u);
        engine::GameObject* go = boxes[i];
        paths->Insert(0, engine::DOPath(t, {points.begin(), points.end()}, moveDuraiton,
                                        engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                             ->SetEase(curve)
                             ->OnStart([go] { go->SetActive(true); })
                             ->OnComplete([go] {
                                 go->SetActive(false);
                                 UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT,
                                                                         MicData("box_out", false));
                             }));
        // With a duration of 1.5 s the scale goes from 0.1 to 0.3 in the first 0.9 s, and the
        // chest keeps that size for the rest of the flight.
        scales->Insert(0, engine::DOScale(t, 0.3f, 0.6f * moveDuraiton)->SetEase(engine::Ease::Linear));
    }
    // Without a valid chest there is no flight to wait for, but the list is still cleared, skipped
    // entries included, and the window still closes.
    if (!boxes.empty()) co_await engine::WaitForCompletion(paths);
    DataCache::Instance()->newBoxes.clear();
    co_await engine::NextFrame();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BoxArrive);
}

namespace {

void BuildFlyBox(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<FlyBoxWindow>(rootObject);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = rootObject->transform();
    w->root = WindowFactory::AddStretched("root", t);
    for (int q = 1; q <= 4; ++q)
        w->sprites[q - 1] = engine::Resources::Load<engine::Sprite>("chest/slot_" + std::to_string(q));
    // Where the slots stand on Home's Match page, for a window shown without the panel.
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* anchor = WindowFactory::AddRect("des" + std::to_string(i + 1), t, {10, 10});
        // Centres the four anchors around the middle, at x = -264, -88, 88 and 264.
        anchor->SetAnchoredPosition({176.0f * (i - 1.5f), -670});
        w->des[i] = anchor;
    }
}

}  // namespace

REGISTER_WINDOW(FlyBox, BuildFlyBox);
