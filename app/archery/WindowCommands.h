#pragma once
// Script commands that reach states a run cannot reach through the game's own buttons:
//
//   show WINDOW                  shows the window by its id name ("Flag") through the window manager, as a
//                                button would, with nothing set in the Show callback
//   notice TEXT                  the server notice with TEXT (the rest of the line) on the way into Home, as
//                                a login answer that asks for one shows it; its OK goes on with the chain
//   type PATH TEXT               types TEXT (the rest of the line) into the text field at PATH, as the
//                                player's keyboard would, and ends the editing
//   login off                    the player is no longer logged in, as playing offline leaves it (a local
//                                login always succeeds in a run); the windows stay as they are
class ScriptRunner;

void AddWindowCommands(ScriptRunner& runner);
