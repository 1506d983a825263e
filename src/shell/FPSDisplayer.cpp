/*
 * Counts Update calls and, once m_UpdateShowDeltaTime of real time has gone by, divides the count
 * by the time passed to get m_FPS, which OnGUI formats. When the tool is not allowed, Awake
 * disables the component before touching the target frame rate.
 */
#include "shell/FPSDisplayer.h"

#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "shell/DeveloperTools.h"

void FPSDisplayer::Awake() {
    if (!DeveloperTools::Allow("FPSDisplayer")) {
        SetEnabled(false);
        return;
    }
    engine::Application::SetTargetFrameRate(60);
}

void FPSDisplayer::Start() {
    m_LastUpdateShowTime = engine::Time::realtimeSinceStartup();
}

void FPSDisplayer::Update() {
    ++m_FrameUpdate;
    float now = engine::Time::realtimeSinceStartup();
    float passed = now - m_LastUpdateShowTime;
    // The second test prevents a division by zero if the interval is set to 0. Twelve frames in
    // 0.2 s give 60.
    if (passed >= m_UpdateShowDeltaTime && passed > 0.0f) {
        m_FPS = static_cast<float>(m_FrameUpdate) / passed;
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
}

FPSDisplayer::Label FPSDisplayer::OnGUI() const {
    Label label;
    label.text = "FPS: " + engine::Format("{0:F1}", m_FPS);
    label.box = engine::Rect(static_cast<float>(engine::Screen::width()) * 0.7f, 0.0f, 300.0f, 300.0f);
    return label;
}
