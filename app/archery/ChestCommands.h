#pragma once
// Script commands for the chests that no screen of this build opens yet:
//
//   quickopen BOX_ID QUALITY COST   the offer after a duel won with every chest slot taken (QuickOpen), for
//                                   the won chest BOX_ID of QUALITY 1..4 at COST cash, the way the duel's
//                                   result screen opens it
//   wonchest POSITION QUALITY       a chest of QUALITY 1..4 won for slot POSITION 1..4 in the last duel, as
//                                   the duel's result screen leaves it, and the way back to Home
class ScriptRunner;

void AddChestCommands(ScriptRunner& runner);
