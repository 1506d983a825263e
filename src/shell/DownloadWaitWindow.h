#pragma once
// An empty window: every step is the base step. Nothing in the game shows it.
#include "shell/BaseWindow.h"

class DownloadWaitWindow : public BaseWindow {};
