#pragma once
// Script commands for runs that talk to another game process over the network, where time must pass as
// it does for the other side:
//
//   realtime                     from here on each frame waits until the wall clock has caught up with
//                                the game's unscaled time, so seconds of the script are seconds of the peer.
//                                With a game speed N above 1 (--game-speed) each frame still moves the game
//                                clock by the frame step but the real-time clocks (unscaled frame time,
//                                realtimeSinceStartup) by only 1/N of it, so the game plays up to N times
//                                faster than the wall clock while what the game keeps on real time (the
//                                shot clock, the room heartbeat, polls of the host) stays on the wall clock;
//                                frames more than a step behind the wall clock give the real-time clocks
//                                more, up to the whole step, so under load the game slows towards the wall
//                                clock's pace rather than the real-time clocks falling behind it. Time-outs
//                                of the until commands and of lan play stay wall seconds: they count N times
//                                as many frames.
//   until active PATH [TIMEOUT]  step until the object at PATH is active (default 10 s); a time-out stops
//                                the script
//   until file NAME [TIMEOUT]    step until the file NAME of the data folder exists (default 10 s): a sign
//                                from the harness that runs the peers; a time-out stops the script
//   lan play WINDOW TIMEOUT      plays the local player's arrows of the duel under way (a finger held 4 s in
//                                the middle of the screen whenever the shot clock runs on this phone's
//                                turn) until the window shows; a time-out stops the script
class ScriptRunner;

void AddLanCommands(ScriptRunner& runner);

// The real-time clocks' share of a paced frame of `frameStep` game seconds at `gameSpeed`, when they trail
// the wall clock by `behind` seconds: a 1/gameSpeed share while they trail by at most one frame step,
// else that share and the excess (at most the whole step) to catch up.
float PacedRealStep(float frameStep, float gameSpeed, double behind);
