/*
 * Resets and steps the shared frame clocks; time scale and game speed affect only the scaled ones.
 */
#include "engine/Time.h"

namespace engine {

void Time::Reset() {
    delta_ = unscaled_delta_ = time_ = unscaled_time_ = 0;
    realtime_ = 0;
    time_scale_ = 1;
    game_speed_ = 1;
    frame_count_ = 0;
}

void Time::Advance(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaled_delta_ = unscaledDelta;
    // A 0.02 s step at scale 0.5 and speed 4 moves game time 0.04 s.
    delta_ = unscaledDelta * time_scale_ * game_speed_;
    time_ += delta_;
    unscaled_time_ += unscaledDelta;
    realtime_ += unscaledDelta;
    ++frame_count_;
}

}  // namespace engine
