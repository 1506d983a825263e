/*
 * Reduces the control's own switch, the canvas groups above it and the pointer flags to one state,
 * and writes that state's colour to the target graphic's canvas renderer. Setters and event
 * handlers change their field first and then call UpdateTransition, which works the colour out
 * afresh, so none of them needs to know the previous state. LateUpdate polls for a change in the
 * groups by comparing with tinted_interactable_.
 */
#include "engine/ui/Selectable.h"

#include "engine/SceneVersion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Effective(gameObject()).interactable;
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // A press held while the switch goes off is forgotten, so switching back on does not show
    // Pressed. pointer_inside_ is kept, so the control can come back as Highlighted.
    if (!on) pointer_down_ = false;
    UpdateTransition();
}

Graphic* Selectable::targetGraphic() const {
    // After SetTargetGraphic has been called, even with null, the object's own graphic no longer
    // serves as a fallback.
    if (target_set_) return target_graphic_.Get();
    if (own_graphic_version_ != HierarchyVersion::value) {
        own_graphic_ = GetComponent<Graphic>();
        own_graphic_version_ = HierarchyVersion::value;
    }
    return own_graphic_;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_graphic_ = graphic;
    target_set_ = true;
    UpdateTransition();
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic());
}

void Selectable::SetTransition(Transition t) {
    transition_ = t;
    UpdateTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    UpdateTransition();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    return StateOf(IsInteractable());
}

Selectable::SelectionState Selectable::StateOf(bool interactable) const {
    // The order is the priority: a press with the pointer inside gives Pressed, and releasing it
    // there gives Highlighted.
    if (!interactable) return SelectionState::Disabled;
    if (pointer_down_) return SelectionState::Pressed;
    if (pointer_inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::LateUpdate() {
    if (IsInteractable() != tinted_interactable_) UpdateTransition();
}

void Selectable::UpdateTransition() {
    const bool interactable = IsInteractable();
    // Stored before the early return, so a control without a graphic or a colour tint does not
    // come back here from LateUpdate every frame.
    tinted_interactable_ = interactable;
    Graphic* g = targetGraphic();
    if (!g || transition_ != Transition::ColorTint) return;
    Color c = colors_.normalColor;
    switch (StateOf(interactable)) {
        case SelectionState::Normal:
            c = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    g->canvasRenderer().SetColor(c * colors_.colorMultiplier);
}

void Selectable::OnEnable() {
    UpdateTransition();
}

void Selectable::OnDisable() {
    pointer_down_ = pointer_inside_ = false;
    UpdateTransition();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Selection needs an interactable control, but the press is recorded either way; StateOf ranks
    // Disabled above it.
    if (IsInteractable()) EventSystem::current()->SetSelectedGameObject(gameObject());
    pointer_down_ = true;
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointer_down_ = false;
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointer_inside_ = true;
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointer_inside_ = false;
    UpdateTransition();
}

}  // namespace engine
