#pragma once
// The pointer-down handler of a native ad view: the ad network handles the click itself.
#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

class NativeAdClickHandler : public engine::MonoBehaviour, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override {}
};
