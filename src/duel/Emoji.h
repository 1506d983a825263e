#pragma once
// An emoji bubble of a duel HUD: pops in (scale 0 to 1 in 0.3 s, out-back), stays 5 s of unscaled time (a
// slow-motion replay or a paused time scale does not stretch it), shrinks away (0.3 s, out-sine) and
// deactivates its object. The HUD activates the object and calls SetEmoji for every emoji it shows; a new
// emoji in any phase stops the timer and the shrink and pops in again for another 5 s.
#include <array>
#include <memory>

#include "duel/EmojiEnum.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class Emoji : public engine::MonoBehaviour {
public:
    static constexpr float kShowSeconds = 5.0f;

    engine::Image* emojiImg = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, kEmojiCount> emojiSps{};
    EmojiEnum emoji = EmojiEnum::Angry;
    engine::RectTransform* cacheTrans = nullptr;
    float count = 0.0f;
    bool startCount = false;
    std::shared_ptr<engine::Tween> outTweener;
    bool started = false;

    void SetEmoji(EmojiEnum e);

    void Start() override;
    void Update() override;

private:
    void PopIn();
    void ShowSprite();

    std::shared_ptr<engine::Tween> inTweener_;
};
