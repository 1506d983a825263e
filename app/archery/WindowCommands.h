#pragma once
// Script commands that reach states a run cannot reach through the game's own buttons:
//
//   show WINDOW                  shows the window by its id name ("Flag") through the window manager, as a
//                                button would, with nothing set in the Show callback
//   notice TEXT                  the server notice with TEXT (the rest of the line) on the way into Home, as
//                                a login answer that asks for one shows it; its OK goes on with the chain
//   type PATH TEXT               types TEXT (the rest of the line) into the text field at PATH, as the
//                                player's keyboard would, and ends the editing
//   resource NAME FIELD JSON     the shipped resource answer NAME ("login", "special") with FIELD (a dotted
//                                path, a number steps into a list: "data.list.0.frame") set to the JSON
//                                value, as a later build would ship it; the game and the scripted server read
//                                it from then on
//   login off                    the player is no longer logged in, as playing offline leaves it (a local
//                                login always succeeds in a run); the windows stay as they are
class ScriptRunner;

void AddWindowCommands(ScriptRunner& runner);
