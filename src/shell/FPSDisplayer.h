#pragma once
// Developer tool: asks for 60 frames a second and measures the frame rate five times a second, for an
// on-screen label. Does nothing unless developer tools are on (DeveloperTools.h).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

class FPSDisplayer : public engine::MonoBehaviour {
public:
    float m_UpdateShowDeltaTime = 0.2f;
    float m_LastUpdateShowTime = 0.0f;
    int m_FrameUpdate = 0;
    float m_FPS = 0.0f;

    // What the immediate-mode GUI draws: a red label, font size 50, in a 300 x 300 box whose left edge is
    // at 70 % of the screen width and top edge at 0 (screen coordinates from the top left).
    struct Label {
        std::string text;
        engine::Rect box;
        int fontSize = 50;
        engine::Color color = engine::Color::red();
    };
    Label OnGUI() const;

    void Awake() override;
    void Start() override;
    void Update() override;
};
