#pragma once
// The record of one graded arrow. Duel modes keep one per shot (shared, never copied) and exchange it as
// JSON with the keys valid, result, distance, angle in that order.
#include <string>

#include "engine/Json.h"

class OneShotData {
public:
    // False for a shot that was never released (the shot clock ran out).
    bool valid = false;
    // 11 = X, 10..1 rings, 0 = off the rings on a plain frame that was hit, -1 = miss.
    int result = 0;
    // From the chosen centre within its face's plane, world units; -1 in a time-out record.
    float distance = 0.0f;
    // Degrees 0..360 from the world right axis, counter-clockwise as the archer sees it; -1 in a time-out.
    float angle = 0.0f;

    // "Valid: True, Result: 10, Distance: 0.07, Angle: 90"
    std::string ToString() const;
};
JSON_RECORD(OneShotData, valid, result, distance, angle)
