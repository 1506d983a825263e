#pragma once
// Script commands that start a duel against a recorded opponent without the matchmaking screen, so that a
// run knows its arena, its opponent and who opens:
//
//   duel ARENA RECORDING SEAT    arena 1 to 6, recording 1 to 20 (the resource answer "matchplayer<N>"),
//                                SEAT 1 (the player opens every set) or 2 (the opponent does). The recording
//                                is completed and becomes the match's opponent, the arena's row its arena,
//                                and the duel's template is entered as the matchmaking enters it (every
//                                window closed, Loading, "CLOSE_MENU"); no fee is taken.
class ScriptRunner;

void AddDuelCommands(ScriptRunner& runner);
