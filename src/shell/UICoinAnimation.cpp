/*
 * Flies a set of coin images from one point to another and reports the first landing and the end.
 * Animate applies the sprite and optional sizes and starts the Burst routine, which moves the
 * component to the spawn point, builds one timeline of curved flights and one of shrinks, and
 * waits for the flights. Landings go through CoinArrived and the end through EndBurst, whether the
 * routine finished or OnDisable cut it short. The two flags reset by Animate keep each report to
 * one per burst.
 */
#include "shell/UICoinAnimation.h"

#include <any>
#include <string>

#include "engine/Random.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::Vector2;
using engine::Vector3;

UICoinAnimation* UICoinAnimation::AddTo(engine::RectTransform* at, engine::Vector2 coinSize, int coins) {
    auto* flight = at->gameObject()->AddComponent<UICoinAnimation>();
    for (int i = 0; i < coins; ++i) {
        engine::Image* coin = WindowFactory::AddImage("coin" + std::to_string(i), at, coinSize);
        coin->SetRaycastTarget(false);
        flight->childImgs.push_back(coin);
    }
    return flight;
}

void UICoinAnimation::Awake() {
    for (engine::Image* coin : childImgs)
        if (coin) coin->gameObject()->SetActive(false);
}

void UICoinAnimation::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    for (engine::Image* coin : childImgs)
        if (coin) coin->SetSprite(sprite);
}

void UICoinAnimation::Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite,
                              const Vector3& spawnPos, const Vector3& destination, const Vector2& endSize) {
    SetSprite(sprite);
    if (!gameObject()->activeInHierarchy()) return;
    // Cleared only once the burst is sure to start, so a call refused above leaves the previous
    // burst's end marked as reported.
    firstReach = false;
    sendAllArrived = false;
    StartCoroutine(Burst(destroyAfter, spawnPos, destination, endSize));
}

void UICoinAnimation::Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite,
                              const Vector3& spawnPos, const Vector3& destination, const Vector2& startSize,
                              const Vector2& endSize) {
    // Sizes are set before the burst starts, as the shrink tweens run from the size the coin has
    // to endSize.
    for (engine::Image* coin : childImgs)
        if (coin) coin->rectTransform()->SetSizeDelta(startSize);
    Animate(destroyAfter, std::move(sprite), spawnPos, destination, endSize);
}

void UICoinAnimation::Animate(bool destroyAfter, std::shared_ptr<engine::Sprite> sprite,
                              const Vector3& spawnPos, const Vector3& destination, const Vector2& radius,
                              const Vector2& startSize, const Vector2& endSize) {
    radiusRange = radius;
    Animate(destroyAfter, std::move(sprite), spawnPos, destination, startSize, endSize);
}

void UICoinAnimation::CoinArrived(engine::Image* coin) {
    coin->gameObject()->SetActive(false);
    if (reachSound) SoundManager::GetInstance()->PlayEffect(reachSound);
    if (!firstReach) {
        firstReach = true;
        // Flights last equally long and start within spawnDuration of each other, so the remaining
        // coins land within that time after this one.
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_FirstArrive, std::any(spawnDuration));
        if (onFirstArrive) onFirstArrive(spawnDuration);
    }
}

engine::Routine UICoinAnimation::Burst(bool destroyAfter, Vector3 spawnPos, Vector3 destination,
                                       Vector2 endSize) {
    transform()->SetPosition(spawnPos);
    // Converted only after the move to the spawn point, because the path is in local coordinates
    // and the result depends on where the component stands.
    Vector3 localDestination = transform()->InverseTransformPoint(destination);
    auto flights = engine::DOTween::Sequence();
    auto shrinks = engine::DOTween::Sequence();
    sequences_.push_back(flights);
    sequences_.push_back(shrinks);
    // The callbacks hold handles, so a landing after the component or a coin is gone does nothing.
    engine::Handle<UICoinAnimation> self(this);
    for (size_t i = 0; i < childImgs.size(); ++i) {
        engine::Image* coin = childImgs[i];
        if (!coin) continue;
        float start = engine::Random::Range(0.0f, spawnDuration);
        engine::RectTransform* rt = coin->rectTransform();
        rt->SetLocalPosition(Vector3::zero());
        float radius = engine::Random::Range(radiusRange.x, radiusRange.y);
        float angle = engine::Random::Range(angleRange.x, angleRange.y);
        // Angle 0 and radius 100 put the detour 100 units straight above the spawn point, angle
        // 180 the same distance below.
        Vector3 detour = engine::Quaternion::Euler(0.0f, 0.0f, angle) * (Vector3::up() * radius);
        engine::Handle<engine::Image> coinHandle(coin);
        auto flight = engine::DOLocalPath(rt, {detour, localDestination}, moveDuraiton,
                                          engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                          ->SetEase(easeType)
                          ->OnStart([coinHandle] {
                              if (auto* c = coinHandle.Get()) c->gameObject()->SetActive(true);
                          })
                          ->OnComplete([self, coinHandle] {
                              auto* anim = self.Get();
                              auto* c = coinHandle.Get();
                              if (anim && c) anim->CoinArrived(c);
                          });
        auto shrink = engine::DOSizeDelta(rt, endSize, 0.6f * moveDuraiton)->SetEase(easeType);
        // The first coin leaves at once; each coin shrinks over the last 60 % of its flight.
        if (i == 0) {
            flights->Append(flight);
            shrinks->Insert(0.4f * moveDuraiton, shrink);
        } else {
            // With start 0.5 and moveDuraiton 1 the flight runs from 0.5 to 1.5 and the shrink
            // from 0.9 to 1.5, so both end together.
            flights->Insert(start, flight);
            shrinks->Insert(start + 0.4f * moveDuraiton, shrink);
        }
    }
    co_await engine::WaitForCompletion(flights);
    // Both leave the list before the news, so an owner that hides the component then finds no
    // timeline of this burst to kill.
    std::erase(sequences_, flights);
    std::erase(sequences_, shrinks);
    EndBurst();
    co_await engine::NextFrame();
    if (destroyAfter) engine::Object::Destroy(gameObject());
}

void UICoinAnimation::OnDisable() {
    // Coins left in the air would otherwise land after "Msg_AllArrive".
    for (auto& s : sequences_) s->Kill();
    sequences_.clear();
    if (!sendAllArrived) EndBurst();
}

void UICoinAnimation::EndBurst() {
    // Marked first: an owner that hides this component on the news must not end the burst a second time.
    sendAllArrived = true;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_AllArrive);
    if (onAllArrive) onAllArrive();
}
