#pragma once
// A TimeManager in a scene with a frozen wall clock: frames of a quarter second, pauses and resumes at
// chosen local times, and the real times at which recorded messages arrived.
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "shell/TimeManager.h"
#include "shell/WidgetTestSupport.h"

struct Moment {
    int year, month, day, hour, minute;
};

class TimeManagerTest : public WidgetTest {
protected:
    static constexpr float kDt = 0.25f;

    TimeManager* AddManager() {
        auto* tm = engine::GameObject::Create("SDKManager")->AddComponent<TimeManager>();
        Frame(kDt);  // Start: the start bookkeeping
        return tm;
    }
    static void At(const Moment& m, int offset = 0) {
        engine::Clock::SetLocalOffsetSeconds(offset);
        engine::Clock::SetFake(LocalMillis(m.year, m.month, m.day, m.hour, m.minute, 0, offset));
    }
    static void Pause(const Moment& m, int offset = 0) {
        At(m, offset);
        engine::Engine::SendApplicationPause(true);
        engine::Engine::SendApplicationFocus(false);
    }
    static void Resume(const Moment& m, int offset = 0) {
        At(m, offset);
        engine::Engine::SendApplicationPause(false);
        engine::Engine::SendApplicationFocus(true);
    }
    static engine::DateTime Local(const Moment& m) {
        return engine::DateTime(m.year, m.month, m.day, m.hour, m.minute, 0);
    }
    // Runs frames until `seconds` of real time have passed; returns the real time of each message.
    std::vector<float> RunAndTime(const std::vector<MsgData>& messages, float seconds) {
        std::vector<float> at;
        size_t seen = messages.size();
        for (float t = 0; t < seconds; t += kDt) {
            Frame(kDt);
            for (; seen < messages.size(); ++seen) at.push_back(engine::Time::realtimeSinceStartup());
        }
        return at;
    }
};
