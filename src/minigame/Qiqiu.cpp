/*
 * Moves a balloon each frame, tests arrow paths against it and takes it through its burst. The die
 * flag gates both movement and hits: Begin clears it, Die and Unuse set it. A burst balloon leaves
 * the pool's using list at once but is queued for reuse only in DelayGc, so it is not lent again
 * while its effect shows.
 */
#include "minigame/Qiqiu.h"

#include <algorithm>

#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "minigame/ARGameConfig.h"
#include "minigame/QiqiuPool.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Vector3;

void Qiqiu::Start() {
    // Begin skips SetScore until started is set, so the first launch gets its points and colour
    // here and later ones in Begin.
    if (!started) {
        started = true;
        SetScore(engine::Random::Range(1, 4));
    }
}

void Qiqiu::Begin() {
    die = false;
    speed = engine::Random::Range(0.1f, 0.8f);
    h = engine::Random::Range(0.6f, 1.0f);
    s = 0.0f;
    sign = engine::Random::Range(0, 10) < 5 ? -1.0f : 1.0f;
    const int value = engine::Random::Range(1, 4);
    gameObject()->SetActive(true);
    if (renderObj) renderObj->SetActive(true);
    if (effObj) effObj->SetActive(false);
    if (started) SetScore(value);
}

void Qiqiu::SetScore(int value) {
    score = value;
    if (mesh) mesh->color = value == 1 ? mBlue : value == 2 ? mYellow : mRed;
}

void Qiqiu::Update() {
    if (die) return;
    const float d = speed * engine::Time::deltaTime();
    transform()->SetPosition(transform()->position() + Vector3(0.0f, d * sign, 0.0f));
    // s is the distance since the last turn; reaching h reverses the direction.
    s += d;
    if (s >= h) {
        s = 0.0f;
        sign = -sign;
    }
}

bool Qiqiu::HitBy(const Vector3& from, const Vector3& to) {
    if (die) return false;
    const Vector3 c = transform()->position();
    const Vector3 seg = to - from;
    const float len2 = Vector3::Dot(seg, seg);
    // Clamping keeps the nearest point on the segment; a zero-length path uses its start. From
    // (0,0,0) to (4,0,0) with the centre at (1,0.3,0), t is 4/16 = 0.25 and the distance 0.3, a
    // hit.
    const float t = len2 > 0.0f ? std::clamp(Vector3::Dot(c - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector3 nearest = from + seg * t;
    if ((c - nearest).magnitude() > kRadius) return false;
    Die();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_QiqiuDie);
    return true;
}

void Qiqiu::Die() {
    die = true;
    if (pool) pool->RemoveFromUsing(this);
    if (renderObj) renderObj->SetActive(false);
    if (effObj) {
        effObj->SetActive(true);
        if (auto* par = effObj->GetComponent<engine::ParticleSystem>()) par->Play(true);
    }
    ARGameConfig::TotalScore += score;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ShowScoreAnim, score);
    // The balloon may be destroyed during the second's wait, so the call goes through a handle.
    engine::Handle<Qiqiu> self(this);
    Invoke("DelayGc", 1.0f, [self] {
        if (Qiqiu* q = self.Get()) q->DelayGc();
    });
}

void Qiqiu::DelayGc() {
    gameObject()->SetActive(false);
    if (renderObj) renderObj->SetActive(true);
    if (effObj) effObj->SetActive(false);
    if (pool) pool->Add2Unuse(this);
}

void Qiqiu::Unuse() {
    die = true;
    if (pool) pool->RemoveFromUsing(this);
    gameObject()->SetActive(false);
    if (pool) pool->Add2Unuse(this);
}
