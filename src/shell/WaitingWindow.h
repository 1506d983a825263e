#pragma once
// Blocks input while a request is under way; becomes visible only after `limite` scaled seconds of a
// showing, so quick requests do not flash it. Kept in the window cache between requests.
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
