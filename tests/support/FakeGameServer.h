#pragma once
// The game-server stand-in lives with the driver, which plays it in scripts; tests use the same one.
#include "gameserver/FakeGameServer.h"
