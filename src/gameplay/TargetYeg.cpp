/*
 * Swings a part to and fro: each frame Update turns it by a signed step, and on passing a bound
 * puts it back on the bound and reverses the sign.
 */
#include "gameplay/TargetYeg.h"

#include "engine/Time.h"
#include "gameplay/GameShare.h"

using engine::Vector3;

void TargetYeg::Awake() {
    myTransform = transform();
    speed = GameShare::moveSpeed;
}

void TargetYeg::Update() {
    if (!canMove) return;
    float step = flag * speed * engine::Time::deltaTime();
    if (CurrentYegType == YegType::LR) {
        myTransform->Rotate(Vector3::up(), step, engine::Space::Self);
        // The checks rely on angles read as 0 to 360, where a turn to the left appears as a large
        // value. The test against 180 tells the sides apart: 310 exceeds a limit of 60 but is
        // within the swing.
        Vector3 e = myTransform->localEulerAngles();
        // The lower bound is a fixed 300 (that is -60), whatever the limit.
        if (e.y > limite && e.y < 180.0f) {
            flag = -flag;
            // Without this, a shorter next step could leave the angle outside and reverse the
            // swing again.
            e.y = limite;
            myTransform->SetLocalEulerAngles(e);
        } else if (e.y > 180.0f && e.y < 300.0f) {
            flag = -flag;
            e.y = 300.0f;
            myTransform->SetLocalEulerAngles(e);
        }
    } else {
        myTransform->Rotate(Vector3::right(), step, engine::Space::Self);
        Vector3 e = myTransform->localEulerAngles();
        if (e.x > 90.0f + limite) {
            flag = -flag;
            e.x = 90.0f + limite;
            myTransform->SetLocalEulerAngles(e);
        } else if (e.x < 90.0f - limite) {
            flag = -flag;
            e.x = 90.0f - limite;
            myTransform->SetLocalEulerAngles(e);
        }
    }
}
