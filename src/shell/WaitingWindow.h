#pragma once
// Blocks input while a request is under way; becomes visible only after `limite` scaled seconds of a
// showing, so quick requests do not flash it. Kept in the window cache between requests. It is shown only
// through a WaitingHold, and closes itself on a frame with no hold in force.
#include <functional>

#include "shell/BaseWindow.h"

class WaitingWindow : public BaseWindow {
public:
    float limite = 1.5f;

    float Count() const { return count; }

    void Update() override;

protected:
    engine::Routine EnterAnimatoion() override;
    void OnExit() override;

private:
    float count = 0.0f;
};

// One request's claim on the Waiting window, owned by whoever sends the request (a window, a panel, a flow):
// Begin shows Waiting, End gives the claim back, and the window closes when no claim is left, so one
// answer never closes the Waiting of another request still under way. The hold ends with its owner, so a
// destroyed window never leaves Waiting up. With a limit the hold ends by itself after that many real-time
// seconds and then runs its time-out action.
class WaitingHold {
public:
    WaitingHold() = default;
    ~WaitingHold() { End(); }
    WaitingHold(const WaitingHold&) = delete;
    WaitingHold& operator=(const WaitingHold&) = delete;

    // Shows Waiting for this request; a second Begin while held only sets the new limit.
    void Begin(float limitSeconds = 0.0f, std::function<void()> onTimeout = {});
    // Ends the claim (every answer, success or failure, calls it); nothing when not held.
    void End();
    bool Held() const { return held_; }

    // How many holds are in force.
    static int Count();

    // The limit of a hold around a server request: beyond the request's own time-out and its retries, so an
    // answer that never comes does not leave Waiting up.
    static constexpr float kRequestLimitSeconds = 60.0f;

private:
    static void Expire();

    bool held_ = false;
    double deadline_ = 0.0;  // real-time seconds; 0: no limit
    std::function<void()> onTimeout_;
};
