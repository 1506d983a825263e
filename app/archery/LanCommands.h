#pragma once
// Script commands for runs that talk to another game process over the network, where time must pass as
// it does for the other side:
//
//   realtime                     from here on each frame waits until the wall clock has caught up with
//                                the game's unscaled time, so seconds of the script are seconds of the peer
//   until active PATH [TIMEOUT]  step until the object at PATH is active (default 10 s); a time-out stops
//                                the script
//   lan play WINDOW TIMEOUT      plays the local player's arrows of the duel under way (a finger held 4 s in
//                                the middle of the screen whenever the shot clock runs on this phone's
//                                turn) until the window shows; a time-out stops the script
class ScriptRunner;

void AddLanCommands(ScriptRunner& runner);
