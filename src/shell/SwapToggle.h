#pragma once
// An on/off switch that shows one of two pictures; a press flips it.
#include <functional>

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

class SwapToggle : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    bool isOn = true;
    engine::GameObject* offObj = nullptr;
    engine::GameObject* onObj = nullptr;
    std::function<void(bool)> OnValueChange;

    bool IsOn() const { return isOn; }
    // A new value is stored, shown and reported; the current value changes nothing.
    void SetIsOn(bool on);

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void Show();
};
