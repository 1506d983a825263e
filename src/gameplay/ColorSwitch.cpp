/*
 * Steps a lit colour through three images on a timer and cross-fades the old light with the new
 * one. The colours are static, so Start shows whatever colour was reached before, while each
 * instance keeps its own timer.
 */
#include "gameplay/ColorSwitch.h"

#include <any>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/ShotRules.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Color;
using engine::Vector3;

namespace {

// Registered during static initialisation. The static colours outlive any one object, so an engine
// reset has to put them back to red itself.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] {
        ColorSwitch::curColor = 1;
        ColorSwitch::lastColor = 1;
    });
    return true;
}();

}  // namespace

float ColorSwitch::StepTime() {
    // The extra 0.6 is the length of the change in SwitchLight: a ColorTime of 3 gives a step of
    // 3.6 seconds.
    return static_cast<float>(ShotRules::Current().ColorTime()) + 0.6f;
}

void ColorSwitch::Awake() {
    Listen(MessageDefine::Msg_EnableTargetMove, &ColorSwitch::OnEnableTargetMove);
}

void ColorSwitch::OnEnableTargetMove(bool on) {
    change = on;
}

engine::Image* ColorSwitch::Light(int color) const {
    switch (color) {
        case 1:
            return Red;
        case 2:
            return Yellow;
        case 3:
            return Blue;
        default:
            return nullptr;
    }
}

void ColorSwitch::Start() {
    // The first change comes in the first frame.
    counter = StepTime();
    for (int color = 1; color <= 3; ++color) {
        if (engine::Image* light = Light(color)) {
            light->transform()->SetLocalScale(Vector3::one());
            light->SetColor(Color(1, 1, 1, color == curColor ? 1.0f : 0.0f));
        }
    }
}

void ColorSwitch::Update() {
    // A pause leaves counter as it is, so the wait goes on from there; tweens already started are
    // not stopped here.
    if (!change) return;
    if (counter >= StepTime()) {
        // Time beyond the step is dropped, not carried over.
        counter = 0;
        SwitchLight();
    } else {
        counter += engine::Time::deltaTime();
    }
}

void ColorSwitch::SwitchLight() {
    lastColor = curColor;
    // Runs 1, 2, 3 and back to 1.
    curColor = curColor + 1 == 4 ? 1 : curColor + 1;
    if (engine::Image* old = Light(lastColor)) {
        // The old light swells for 0.3 seconds and then fades for 0.3. The new one waits out the
        // swell, so both fades share the second half.
        engine::DOTween::Sequence()
            ->Append(engine::DOScale(old->transform(), 1.2f, 0.3f)->SetEase(engine::Ease::OutBack))
            ->Append(engine::DOFade(old, 0.0f, 0.3f));
    }
    if (engine::Image* lit = Light(curColor)) {
        // The last fade-out left this light at scale 1.2.
        lit->transform()->SetLocalScale(Vector3::one());
        engine::DOTween::Sequence()->AppendInterval(0.3f)->Append(engine::DOFade(lit, 1.0f, 0.3f));
    }
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("switch", false));
}
