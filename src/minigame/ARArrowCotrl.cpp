/*
 * Flies one pooled arrow at balloons. A hit-position message aims it and hides it, the shoot
 * message shows it and lets it go, and Update then moves it until its range is used up and Die
 * hands it back. Ready must run before it can be aimed again, because die blocks both messages.
 */
#include "minigame/ARArrowCotrl.h"

#include <vector>

#include "engine/Time.h"
#include "gameplay/Breath.h"
#include "minigame/ArrowPool.h"
#include "minigame/Qiqiu.h"
#include "minigame/QiqiuPool.h"
#include "shell/MessageDefine.h"

using engine::Vector3;

void ARArrowCotrl::Awake() {
    Listen(MessageDefine::Msg_HitPos, &ARArrowCotrl::GetHitPos);
    Listen(MessageDefine::Msg_Shoot, &ARArrowCotrl::Shoot);
}

void ARArrowCotrl::Ready() {
    gameObject()->SetActive(true);
    die = false;
    shoot = false;
    s = 0.0f;
    transform()->SetLocalPosition(Vector3(0.0f, -9999.0f, 0.0f));
}

void ARArrowCotrl::GetHitPos(const Vector3& point) {
    // Aiming may be repeated until the shot, and the last point counts; in flight the direction is
    // fixed.
    if (die || shoot) return;
    originPos = HandBreath ? HandBreath->GetHandArrowPos() : transform()->position();
    dir = (point - originPos).normalized();
    transform()->SetPosition(originPos);
    transform()->SetRotation(engine::Quaternion::LookRotation(dir));
    gameObject()->SetActive(false);
}

void ARArrowCotrl::Shoot(const MsgData&) {
    if (die || shoot) return;
    gameObject()->SetActive(true);
    shoot = true;
}

void ARArrowCotrl::Update() {
    if (!shoot || die) return;
    const float dt = engine::Time::deltaTime();
    transform()->Rotate(Vector3(0.0f, 0.0f, 1200.0f * dt));
    const Vector3 from = transform()->position();
    const float d = speed * dt;
    temp = from + dir * d;
    s += d;
    // Every balloon the path of this frame crosses bursts, the arrow flying on.
    if (pool && pool->balloons) {
        // A copy, so the loop stays valid if a burst balloon leaves usingList.
        const std::vector<Qiqiu*> live = pool->balloons->usingList;
        for (Qiqiu* q : live) q->HitBy(from, temp);
    }
    if (s >= kRange) {
        Die();
        transform()->SetPosition(temp);
        return;
    }
    transform()->SetPosition(temp);
}

void ARArrowCotrl::Die() {
    shoot = false;
    die = true;
    s = 0.0f;
    if (pool) {
        // Taken out of the used list before joining the unused one, so it is never in both.
        pool->RemoveFromUsing(this);
        pool->Add2Unuse(this);
    } else {
        gameObject()->SetActive(false);
    }
}
