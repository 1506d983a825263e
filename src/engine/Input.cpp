/*
 * Raw input is queued by the Inject calls and turned into per-frame state by AdvanceFrame, which
 * the engine runs in its Input phase; the getters only read the result. Both sides share one State
 * object. AdvanceFrame handles touches first, because the mouse step may take button 0 and the
 * position from the oldest touch, and keys last. Events that would give a finger, button or key a
 * second transition in a frame go back into their queue, in order, for the next one. The injectors
 * and setters hook the class into the engine, the getters do not.
 */
#include "engine/Input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {

struct TouchEvent {
    int finger;
    TouchPhase phase;
    Vector2 position;
};

struct MouseEvent {
    int button;  // -1: a move only
    bool down;
    Vector2 position;
};

struct KeyEvent {
    KeyCode key;
    bool down;
};

// The queues and the ignored set carry over between frames, as do the held flags. The down and up
// flags are rebuilt on each advance. Touches stay in landing order, since new ones are appended
// and erasing keeps the order, so the front one is the finger that has been down longest.
struct State {
    std::vector<Touch> touches;
    std::set<int> ignored;  // fingers suppressed while multi-touch is off
    std::deque<TouchEvent> touch_queue;
    std::deque<MouseEvent> mouse_queue;
    std::deque<KeyEvent> key_queue;
    bool mouse_held[3] = {false, false, false};
    bool mouse_down[3] = {false, false, false};
    bool mouse_up[3] = {false, false, false};
    Vector2 mouse_position;
    bool mouse_present = false;
    std::set<KeyCode> keys_held, keys_down, keys_up;
    bool multi_touch = true;
    bool simulate_mouse = true;
};

// Built on first call, so input can be injected or settings changed from another file's static
// initialiser.
State& S() {
    static State s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}

Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool Ends(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// For example, finger 1 queues Began at (10,10), Moved to (14,10) and Ended at (14,12) at once.
// The first frame shows Began at (14,10) with a delta of (4,0) and rawPosition still (10,10);
// Ended waits. The second frame shows Ended with a delta of (0,2), and the third has no such
// touch.
void ApplyTouches() {
    auto& s = S();
    // Must come before the queue is read: a touch that ended last frame has been seen for its one
    // frame, and while it stayed in the list a new Began for the same finger would be dropped as a
    // duplicate.
    std::erase_if(s.touches, [](const Touch& t) { return Ends(t.phase); });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        t.deltaTime = Time::unscaledDeltaTime();
    }
    // Most frames bring nothing: no sets or queues are made for them.
    if (s.touch_queue.empty()) return;
    // Despite its name, began holds fingers that made any transition this frame, endings included.
    // Once one event of a finger is deferred, its later ones follow, moves too, so that a move
    // cannot overtake the Began or Ended queued before it.
    std::set<int> began, deferred;
    std::deque<TouchEvent> later;
    for (const TouchEvent& e : s.touch_queue) {
        bool transition = e.phase == TouchPhase::Began || Ends(e.phase);
        if (deferred.count(e.finger) || (transition && began.count(e.finger))) {
            deferred.insert(e.finger);
            later.push_back(e);
            continue;
        }
        // Tested before multi_touch is looked at, so a suppressed finger stays suppressed until
        // its own end event, even if the first finger lifts or multi-touch is switched on
        // meanwhile.
        if (s.ignored.count(e.finger)) {
            if (Ends(e.phase)) s.ignored.erase(e.finger);
            continue;
        }
        // Looked up afresh for each event, because push_back below may move the touches in memory.
        Touch* t = FindTouch(e.finger);
        switch (e.phase) {
            case TouchPhase::Began: {
                if (t) break;
                // A touch that ended earlier in this same frame does not count as down, so with
                // multi-touch off a new finger can take over at once.
                bool othersDown = std::any_of(s.touches.begin(), s.touches.end(),
                                              [](const Touch& o) { return !Ends(o.phase); });
                if (!s.multi_touch && othersDown) {
                    s.ignored.insert(e.finger);
                    break;
                }
                Touch n;
                n.fingerId = e.finger;
                n.position = n.rawPosition = e.position;
                n.deltaTime = Time::unscaledDeltaTime();
                n.phase = TouchPhase::Began;
                s.touches.push_back(n);
                began.insert(e.finger);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (!t || Ends(t->phase)) break;
                // Deltas add up, so several moves in one frame report the whole distance from last
                // frame's position.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that landed this frame keeps Began even if it also moved; otherwise
                // readers would miss the landing.
                if (t->phase != TouchPhase::Began && e.phase == TouchPhase::Moved)
                    t->phase = TouchPhase::Moved;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!t || Ends(t->phase)) break;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.phase;
                began.insert(e.finger);  // no further transition this frame
                break;
        }
    }
    s.touch_queue.swap(later);
}

// Works on transitions: a press of a held button or a release of a free one changes no flag and
// does not use up the button's turn. Plain moves carry button -1 and leave before the arrays are
// indexed.
void ApplyMouseEvents(State& s) {
    std::set<int> changed, deferred;
    std::deque<MouseEvent> later;
    for (const MouseEvent& e : s.mouse_queue) {
        if (e.button >= 0 && (changed.count(e.button) || deferred.count(e.button))) {
            deferred.insert(e.button);
            later.push_back(e);
            continue;
        }
        s.mouse_position = e.position;
        if (e.button < 0) continue;
        if (e.down && !s.mouse_held[e.button]) {
            s.mouse_held[e.button] = true;
            s.mouse_down[e.button] = true;
            changed.insert(e.button);
        } else if (!e.down && s.mouse_held[e.button]) {
            s.mouse_held[e.button] = false;
            s.mouse_up[e.button] = true;
            changed.insert(e.button);
        }
    }
    s.mouse_queue.swap(later);
}

void ApplyMouse() {
    auto& s = S();
    // Cleared even when no event came, which is what limits the down and up flags to one frame.
    for (int b = 0; b < 3; ++b) s.mouse_down[b] = s.mouse_up[b] = false;
    if (!s.mouse_queue.empty()) ApplyMouseEvents(s);
    // Runs after the real mouse events, so while a touch exists its position wins. The down and up
    // flags depend on the previous held state, so a button that is already held does not report a
    // second press.
    if (s.simulate_mouse && !s.touches.empty()) {
        const Touch& t = s.touches.front();
        s.mouse_position = t.position;
        if (t.phase == TouchPhase::Began) {
            s.mouse_down[0] = !s.mouse_held[0];
            s.mouse_held[0] = true;
        } else if (Ends(t.phase)) {
            s.mouse_up[0] = s.mouse_held[0];
            s.mouse_held[0] = false;
        } else {
            s.mouse_held[0] = true;
        }
    }
}

// Down, up, down for one key queued together takes three frames: the first event applies and marks
// the key changed, and the rest are put back each time. A repeated down for a held key is dropped
// without marking it.
void ApplyKeys() {
    auto& s = S();
    s.keys_down.clear();
    s.keys_up.clear();
    if (s.key_queue.empty()) return;
    std::set<KeyCode> changed;
    std::deque<KeyEvent> later;
    for (const KeyEvent& e : s.key_queue) {
        if (changed.count(e.key)) {
            later.push_back(e);
            continue;
        }
        bool held = s.keys_held.count(e.key) != 0;
        if (e.down && !held) {
            s.keys_held.insert(e.key);
            s.keys_down.insert(e.key);
            changed.insert(e.key);
        } else if (!e.down && held) {
            s.keys_held.erase(e.key);
            s.keys_up.insert(e.key);
            changed.insert(e.key);
        }
    }
    s.key_queue.swap(later);
}

}  // namespace

// The static's initialiser runs once, so repeated calls add no second system or hook. It lies
// outside State and therefore survives Clear.
void Input::EnsureRegistered() {
    static bool registered = [] {
        Engine::AddSystem(SystemPhase::Input, [] { AdvanceFrame(); });
        Engine::AddResetHook([] { Clear(); });
        return true;
    }();
    (void)registered;
}

void Input::AdvanceFrame() {
    ApplyTouches();
    ApplyMouse();
    ApplyKeys();
}

// Drops queued events and held input, and also puts multi-touch and mouse simulation back to on.
void Input::Clear() {
    S() = State();
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) throw std::out_of_range("Input::GetTouch index");
    return t[index];
}

std::vector<Touch> Input::touches() {
    return S().touches;
}

bool Input::multiTouchEnabled() {
    return S().multi_touch;
}
void Input::SetMultiTouchEnabled(bool on) {
    EnsureRegistered();
    S().multi_touch = on;
}
bool Input::simulateMouseWithTouches() {
    return S().simulate_mouse;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    EnsureRegistered();
    S().simulate_mouse = on;
}

// The range check comes first and guards the array index; an unknown button simply reads as false.
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().mouse_down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().mouse_held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().mouse_up[b];
}
Vector3 Input::mousePosition() {
    return {S().mouse_position.x, S().mouse_position.y, 0.0f};
}
bool Input::mousePresent() {
    return S().mouse_present;
}

bool Input::GetKeyDown(KeyCode key) {
    return S().keys_down.count(key) != 0;
}
bool Input::GetKey(KeyCode key) {
    return S().keys_held.count(key) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return S().keys_up.count(key) != 0;
}
// Mouse buttons count as keys here, so a touch that simulates button 0 makes this true as well.
bool Input::anyKey() {
    return !S().keys_held.empty() || GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}
bool Input::anyKeyDown() {
    return !S().keys_down.empty() || GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, const Vector2& position) {
    EnsureRegistered();
    S().touch_queue.push_back({fingerId, phase, position});
}

void Input::InjectMouse(int button, bool down, const Vector2& position) {
    EnsureRegistered();
    // An unknown button is dropped before mouse_present is set, so it does not make a mouse
    // appear. It also keeps -1, the mark of a plain move, from coming in through this call.
    if (!ValidButton(button)) return;
    S().mouse_present = true;
    S().mouse_queue.push_back({button, down, position});
}

void Input::InjectMouseMove(const Vector2& position) {
    EnsureRegistered();
    S().mouse_present = true;
    S().mouse_queue.push_back({-1, false, position});
}

void Input::InjectKey(KeyCode key, bool down) {
    EnsureRegistered();
    S().key_queue.push_back({key, down});
}

}  // namespace engine
