/*
 * Plays a clip for the button or toggle on the same object. Start picks the clip and finds the
 * control; pointer down and click both lead to PlaySound, and soundTime lets one of them through.
 */
#include "shell/ButtonSound.h"

#include "shell/SoundManager.h"

void ButtonSound::Start() {
    clip = sound ? sound : SoundManager::GetInstance()->GetAudioClip("tap");
    if (auto* button = GetComponent<engine::Button>()) {
        btn = button;
        button->onClick.AddListener(this, [this] { OnButtonClick(); });
    } else {
        tg = GetComponent<engine::Toggle>();
    }
}

void ButtonSound::OnPointerDown(engine::PointerEventData&) {
    if (soundTime == SoundTime::Down) PlaySound();
}

void ButtonSound::OnButtonClick() {
    if (soundTime == SoundTime::Up) PlaySound();
}

void ButtonSound::PlaySound() {
    SoundManager* sounds = SoundManager::GetInstance();
    if (!sounds->isEffectOpen()) return;
    bool interactable = false;
    // The toggle counts only if no button was found at Start; a button that is gone since then
    // means silence.
    if (btn.IsSet())
        interactable = btn.Get() && btn->interactable();
    else if (tg.IsSet())
        interactable = tg.Get() && tg->interactable();
    if (interactable) sounds->PlayEffect(clip, 1.0f, false);
}
