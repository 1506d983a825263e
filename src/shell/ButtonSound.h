#pragma once
// The click sound of a button or toggle (placed next to it in a template): the template's sound, else
// "tap", on pointer down (Down) or on the button's click (Up), while effects are on and the button (or,
// without a button, the toggle) is interactable. A toggle with Up stays silent.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"

enum class SoundTime { Down = 0, Up = 1 };

class ButtonSound : public engine::MonoBehaviour, public engine::IPointerDownHandler {
public:
    // Template settings.
    void SetSoundTime(SoundTime time) { soundTime = time; }
    void SetSound(std::shared_ptr<engine::AudioClip> clip) { sound = std::move(clip); }

    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;

private:
    void OnButtonClick();
    void PlaySound();

    SoundTime soundTime = SoundTime::Up;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Handle<engine::Button> btn;
    engine::Handle<engine::Toggle> tg;
    std::shared_ptr<engine::AudioClip> sound;
};
