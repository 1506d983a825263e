#pragma once
// The driver's desktop side: the game's window for --window, and the script command `screenshot FILE`.
#include <memory>

#include "engine/desktop/DesktopWindow.h"

class ScriptRunner;

// `screenshot FILE`: draws the current frame with the software renderer at the screen size and writes it
// as a PNG (FILE as written, relative to the working folder). Needs no display.
void AddDesktopCommands(ScriptRunner& runner);

// The window, with its sound; null when none can be opened (the reason is logged and the run stays
// headless). The settings "window_width" and "window_height" give its size (0: fitted to the display).
std::unique_ptr<engine::DesktopWindow> OpenDesktopWindow();
