/*
 * Start and SetMeter both write through ShowMeter, which skips a null label.
 */
#include "gameplay/DistanceBar.h"

#include <string>

void DistanceBar::SetMeter(int m) {
    _meter = m;
    ShowMeter();
}

void DistanceBar::Start() {
    ShowMeter();
}

void DistanceBar::ShowMeter() {
    if (_dis) _dis->SetText(std::to_string(_meter) + "m");
}
