/*
 * Renders a shot record as one labelled text line.
 */
#include "gameplay/OneShotData.h"

#include "engine/Format.h"

std::string OneShotData::ToString() const {
    // Numbers index the arguments, so reorder both together.
    return engine::Format("Valid: {0}, Result: {1}, Distance: {2}, Angle: {3}", valid, result, distance,
                          angle);
}
