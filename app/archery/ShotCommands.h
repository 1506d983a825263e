#pragma once
// Script commands that shoot on a practice range (gameplay/TestRange.h):
//
//   range DISTANCE               build the range: camera, archer with the default equipment, a still Basic
//                                target DISTANCE metres away (up to 1000);
//                                one range per script
//   expect grade N               the last grade the range booked is N (11 is an X, 0 a miss)
//
// The shot itself is driven with the touch commands: touch down on the play area, wait for the full draw,
// touch up, then wait for the camera to come back ("Msg_Ready").
class ScriptRunner;

void AddShotCommands(ScriptRunner& runner);
