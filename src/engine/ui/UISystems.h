#pragma once
// The UI's frame steps: in the Input phase the input state advances, root canvases
// follow the screen and the event system delivers pointer events (so UI handlers run
// before Update); in the Tween phase canvases update again and size fitters run.
// Registered once, on first use of the UI or input; module state is cleared on reset.
namespace engine::detail {
void EnsureUISystems();
}
