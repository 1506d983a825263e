#pragma once
// Touch, mouse and key state of the current frame, as the game reads it.
//
// The driver and tests inject raw input (InjectTouch, InjectMouse, InjectKey); injected
// events take effect in the next frame's Input phase, where the state of the frame is
// built: "down this frame" and "up this frame" last exactly one frame, a touch reported
// as Ended or Canceled is gone the frame after, and a touch that got no event reads as
// Stationary. A finger or key gets at most one down/up transition per frame; later
// ones wait for the following frames, so a tap injected at once still reads Began in
// one frame and Ended in the next.
//
// With multiTouchEnabled off only the first finger down is reported; fingers that land
// while it is down are ignored until they lift. With simulateMouseWithTouches on (the
// default) the first touch drives mouse button 0 and the mouse position.
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;  // where the finger first landed
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
    PageUp,
    PageDown,
    Menu,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Mouse0,
    Mouse1,
    Mouse2,
};

class Input {
public:
    static int touchCount();
    // Throws std::out_of_range outside 0 .. touchCount - 1.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported() { return true; }

    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    // True once mouse input was injected (a real mouse, not one simulated by touches).
    static bool mousePresent();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Raw input for the next frame. A Moved or Ended event for a finger that is not down,
    // and a Began for a finger already down, are ignored.
    static void InjectTouch(int fingerId, TouchPhase phase, const Vector2& position);
    static void InjectMouse(int button, bool down, const Vector2& position);
    static void InjectMouseMove(const Vector2& position);
    static void InjectKey(KeyCode key, bool down);

    // Registers the Input-phase step and the reset hook (once). Called on first use.
    static void EnsureRegistered();

private:
    static void AdvanceFrame();
    static void Clear();
};

}  // namespace engine
