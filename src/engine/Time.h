#pragma once
// Frame time as the game sees it. The engine's Step sets every value, so tests
// and the headless driver control time completely.
namespace engine {

class Time {
public:
    static float deltaTime() { return delta_; }                    // scaled frame time
    static float unscaledDeltaTime() { return unscaled_delta_; }
    static float time() { return time_; }                          // scaled time since start
    static float unscaledTime() { return unscaled_time_; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static float timeScale() { return time_scale_; }
    static void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    // How many seconds the game clock moves for each second of the real-time clocks (the unscaled frame
    // time and realtimeSinceStartup), on top of the time scale. Always 1 on a phone; a test driver that
    // runs networked games faster than the wall clock gives each frame a shorter real share and raises
    // this, so the game plays at its own frame step while time-outs and beats on real time keep pace with
    // the wall clock and the peer.
    static void SetGameSpeed(float speed) { game_speed_ = speed > 0 ? speed : 1; }
    static float gameSpeed() { return game_speed_; }
    static int frameCount() { return frame_count_; }
    static float fixedDeltaTime() { return 0.02f; }
    // Real time passing with no frames (the app away in the background): only the real-time clock moves,
    // as on a phone, where the frame clocks stand still while the app is not running.
    static void PassRealtime(double seconds) {
        if (seconds > 0) realtime_ += seconds;
    }

private:
    friend class Engine;
    static void Reset();
    static void Advance(float unscaledDelta);

    static inline float delta_ = 0;
    static inline float unscaled_delta_ = 0;
    static inline float time_ = 0;
    static inline float unscaled_time_ = 0;
    static inline double realtime_ = 0;
    static inline float time_scale_ = 1;
    static inline float game_speed_ = 1;
    static inline int frame_count_ = 0;
};

}  // namespace engine
