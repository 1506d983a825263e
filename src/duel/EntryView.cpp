/*
 * Shows the arenas as a row of cards with the current one full size in the middle and the others
 * scaled down. Init fills the slots under root from the arena list and sets inited, before which
 * drags are ignored. A drag calls Move, which slides and scales all cards and blocks further drags
 * through moved until the middle card has finished. currentIndex is the state that the arrows, the
 * toggles and the card positions follow.
 */
#include "duel/EntryView.h"

#include <cmath>

#include "duel/SingleEntry.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/ui/Text.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"

void EntryView::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    // Stays invisible until Init fades it in, so empty slots are not seen.
    canvasGroup->SetAlpha(0.0f);
}

void EntryView::Init(const EntryCondom& entries) {
    cells.clear();
    transforms.clear();
    currentIndex = 0;
    // The slots limit what is shown: with 3 slots and 5 arenas the last two arenas get no card.
    const size_t slots = root ? static_cast<size_t>(root->childCount()) : 0;
    for (size_t i = 0; i < slots; ++i) {
        auto* slot = dynamic_cast<engine::RectTransform*>(root->GetChild(static_cast<int>(i)));
        if (!slot) continue;
        // A slot the list has no arena for stays empty and hidden.
        if (i >= entries.data.size()) {
            slot->gameObject()->SetActive(false);
            continue;
        }
        slot->gameObject()->SetActive(true);
        SingleEntry* card = slot->gameObject()->GetComponent<SingleEntry>();
        // Added only when missing, so a repeated Init reuses the card of the slot.
        if (!card) card = slot->gameObject()->AddComponent<SingleEntry>();
        card->data = entries.data[i];
        // The slot's caption: the arena's name and its fee.
        if (engine::Transform* caption = slot->Find("arenaTxt"))
            if (auto* text = caption->GetComponent<engine::Text>())
                text->SetText(engine::LocalizationManager::GetTranslation(card->data.name) + "\n" +
                              engine::Format("{0:N0}", card->data.fee));
        cells.push_back(card);
        transforms.push_back(slot);
        const float scale = i == 0 ? 1.0f : kSideScale;
        slot->SetLocalScale(engine::Vector3(scale, scale, scale));
        slot->SetAnchoredPosition({kSpacing * static_cast<float>(i), kRowY});
    }
    if (toggleGroup) toggleGroup->RefreshToggle(0);
    ShowArrows();
    inited = true;
    engine::DOFade(canvasGroup, 1.0f, 0.5f)->SetEase(engine::Ease::Linear);
    canvasGroup->SetInteractable(true);
}

void EntryView::ShowArrows() {
    // With no cards this is -1, so both arrows are hidden.
    const int last = static_cast<int>(cells.size()) - 1;
    if (LeftBtn) LeftBtn->SetActive(currentIndex > 0);
    if (RightBtn) RightBtn->SetActive(currentIndex < last);
}

void EntryView::Move(int dir) {
    // A positive dir goes back: from card 2, Move(1) leads to card 1 and Move(-1) to card 3. A
    // step past either end is ignored and leaves moved unset.
    const int target = currentIndex - dir;
    if (target < 0 || target >= static_cast<int>(transforms.size())) return;
    moved = true;
    currentIndex = target;
    engine::Handle<EntryView> self(this);
    for (int i = 0; i < static_cast<int>(transforms.size()); ++i) {
        engine::RectTransform* t = transforms[i];
        // Positions are relative to the new middle: with currentIndex 1, card 0 goes to -kSpacing,
        // card 1 to 0 and card 2 to kSpacing.
        engine::DOAnchorPosX(t, static_cast<float>(i - currentIndex) * kSpacing, 0.3f)->SetEase(engine::Ease::Linear);
        const bool middle = i == currentIndex;
        auto scale = engine::DOScale(t, middle ? 1.0f : kSideScale, 0.3f);
        scale->SetEase(engine::Ease::Linear);
        // Just the middle card carries the callback, so the toggles change and the lock opens once
        // per move; the handle covers a view destroyed during the animation.
        if (middle)
            scale->OnComplete([self] {
                if (EntryView* v = self.Get()) {
                    if (v->toggleGroup) v->toggleGroup->RefreshToggle(v->currentIndex);
                    v->moved = false;
                }
            });
    }
    ShowArrows();
}

void EntryView::OnBeginDrag(engine::PointerEventData& eventData) {
    if (inited) xStart = eventData.position.x;
}

void EntryView::OnDrag(engine::PointerEventData& eventData) {
    if (!inited || moved) return;
    xCurrent = eventData.position.x;
    // Measured from the start of the drag: from 300 to 306 gives 6 and shows the previous card,
    // while less than 5 either way does nothing.
    const float offset = xCurrent - xStart;
    if (offset >= 5.0f)
        Move(1);
    else if (offset <= -5.0f)
        Move(-1);
}
