#pragma once
// Scales a background up (never down) so that it covers the screen, for a 1080 x 1920 design.
#include "engine/ui/UIBehaviour.h"

class BgScaler : public engine::UIBehaviour {
public:
    // The background's height-to-width ratio.
    float imgDpi = 1.777778f;
    engine::RectTransform* myTrans = nullptr;

    void Start() override;
    // The factor for a screen and an element of these sizes (1 when a size is not positive).
    float ScaleFor(float screenWidth, float screenHeight, float width, float height) const;
};
