#pragma once
// Clipping: a Mask clips its children to the rect of the graphic on its object (which
// it may hide); a RectMask2D clips its children to its own rect. Clip rects are
// screen-space and apply to drawing and to hit tests.
#include "engine/ui/Graphic.h"

namespace engine {

class Mask : public UIBehaviour {
public:
    bool showMaskGraphic() const { return show_mask_graphic_; }
    void SetShowMaskGraphic(bool on) { show_mask_graphic_ = on; }
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    // Active, enabled and with a graphic to mask by.
    bool MaskEnabled() const { return IsActive() && graphic() != nullptr; }

private:
    bool show_mask_graphic_ = true;
};

class RectMask2D : public UIBehaviour {
public:
    // The rect's screen-space bounds.
    Rect canvasRect() const;
};

}  // namespace engine
