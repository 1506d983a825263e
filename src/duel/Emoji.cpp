/*
 * Runs the bubble through pop-in, waiting and shrinking. The end of the pop-in tween sets
 * startCount, which lets Update count; when the time is up Update starts the shrink, whose end
 * hides the object.
 */
#include "duel/Emoji.h"

#include "engine/Time.h"
#include "engine/tween/TweenExtensions.h"

void Emoji::Start() {
    cacheTrans = dynamic_cast<engine::RectTransform*>(transform());
    startCount = false;
    ShowSprite();
    PopIn();
    started = true;
}

void Emoji::ShowSprite() {
    if (emojiImg) emojiImg->SetSprite(emojiSps[static_cast<int>(emoji)]);
}

void Emoji::PopIn() {
    if (inTweener_) inTweener_->Kill();
    transform()->SetLocalScale(engine::Vector3(0, 0, 0));
    engine::Handle<Emoji> self(this);
    inTweener_ = engine::DOScale(transform(), 1.0f, 0.3f)->SetEase(engine::Ease::OutBack)->SetUpdate(true)->OnComplete([self] {
        if (Emoji* e = self.Get()) {
            // The five seconds begin only once the pop-in is done, so a bubble left alone shows
            // for about 5.6 s.
            e->count = 0.0f;
            e->startCount = true;
        }
    });
}

void Emoji::SetEmoji(EmojiEnum e) {
    emoji = e;
    // Before Start has run only the choice is stored; Start then shows it.
    if (!started) return;
    startCount = false;
    if (outTweener) {
        // A shrink left running would deactivate the object in the middle of the new emoji's
        // showing.
        outTweener->Kill();
        outTweener.reset();
    }
    ShowSprite();
    PopIn();
}

void Emoji::Update() {
    if (!startCount) return;
    count += engine::Time::unscaledDeltaTime();
    if (count < kShowSeconds) return;
    startCount = false;
    engine::Handle<Emoji> self(this);
    outTweener = engine::DOScale(transform(), 0.0f, 0.3f)->SetEase(engine::Ease::OutSine)->SetUpdate(true)->OnComplete([self] {
        if (Emoji* e = self.Get()) {
            e->outTweener.reset();
            e->gameObject()->SetActive(false);
        }
    });
}
