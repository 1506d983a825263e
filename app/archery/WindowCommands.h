#pragma once
// Script commands that reach windows no button opens yet in a run:
//
//   show WINDOW                  shows the window by its id name ("Flag") through the window manager, as a
//                                button would, with nothing set in the Show callback
class ScriptRunner;

void AddWindowCommands(ScriptRunner& runner);
