#pragma once
// The distance sign beside a target: shows the distance in whole metres ("18m").
#include "engine/Component.h"
#include "engine/ui/Text.h"

class DistanceBar : public engine::MonoBehaviour {
public:
    int _meter = 10;
    engine::Text* _dis = nullptr;

    int Meter() const { return _meter; }
    // Stores the number only; the text follows at the sign's first frame.
    void Meter(int meter) { _meter = meter; }
    // Stores the number and rewrites the text at once.
    void SetMeter(int m);

    void Start() override;

private:
    void ShowMeter();
};
