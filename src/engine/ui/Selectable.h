#pragma once
// Interactive controls. A Selectable is interactable when its own switch is on and no
// enabled canvas group above it (up to one that ignores its parents) turns interaction
// off. With the colour-tint transition it tints its target graphic through the
// graphic's canvas renderer, at once (no fade).
#include <cstdint>

#include "engine/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
    static ColorBlock defaultColorBlock() { return {}; }
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const;

    // Defaults to the graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Image* image() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);

    SelectionState currentSelectionState() const;

    void OnEnable() override;
    void OnDisable() override;
    // The tint follows the touch state of the canvas groups above too: a window that takes touches again
    // (resumed, or shown after a round trip) drops its disabled tint in the same frame.
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    // Re-applies the transition for the current state.
    void UpdateTransition();

private:
    // The state for a known touch state (the group walk is asked once per redraw).
    SelectionState StateOf(bool interactable) const;
    bool interactable_ = true;
    Handle<Graphic> target_graphic_;
    bool target_set_ = false;
    // The object's own graphic when no target is set, kept while the hierarchy version (which moves with
    // every component added or destroyed) stays.
    mutable Graphic* own_graphic_ = nullptr;
    mutable uint64_t own_graphic_version_ = 0;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    bool pointer_inside_ = false;
    bool pointer_down_ = false;
    bool tinted_interactable_ = true;  // the state the tint was last applied for
};

}  // namespace engine
