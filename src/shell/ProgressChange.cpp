/*
 * Change sets a clamped start, a target and a signed rate; Update adds rate times frame time until
 * the target is met or passed, then writes the target itself.
 */
#include "shell/ProgressChange.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"

void ProgressChange::Start() {
    progress = GetComponent<engine::Image>();
}

engine::Image* ProgressChange::Image() {
    if (!progress) progress = GetComponent<engine::Image>();
    return progress;
}

void ProgressChange::Change(float target, float seconds, std::function<void()> callback) {
    // Without an image the count starts from 0.
    Change(Image() ? Image()->fillAmount() : 0.0f, target, seconds, std::move(callback));
}

void ProgressChange::Change(float start, float target, float seconds, std::function<void()> callback) {
    startNum = curNum = engine::Mathf::Clamp01(start);
    // Clamped before the comparison below, so 1 to 1.5 counts as equal and finishes at once.
    endNum = engine::Mathf::Clamp01(target);
    time = seconds;
    OnComplete = std::move(callback);
    // Not "> 0" also catches NaN.
    jump_ = !(seconds > 0);
    // 0.2 to 0.8 in 3 seconds gives 0.2 per second.
    speed = jump_ ? 0.0f : (endNum - startNum) / seconds;
    if (endNum != startNum) {
        bijiao = endNum > startNum ? 1 : -1;
        begin = true;
    } else {
        bijiao = 0;
        begin = false;
        if (OnComplete) OnComplete();
    }
}

void ProgressChange::Update() {
    if (!begin) return;
    bool reached = jump_;
    if (!reached) {
        startNum += speed * engine::Time::deltaTime();
        curNum = startNum;
        // A falling fill has to be tested the other way round.
        reached = bijiao > 0 ? startNum >= endNum : startNum <= endNum;
    }
    if (reached) {
        startNum = curNum = endNum;
        begin = false;
        jump_ = false;
        if (OnComplete) OnComplete();
    }
    if (Image()) Image()->SetFillAmount(curNum);
}
