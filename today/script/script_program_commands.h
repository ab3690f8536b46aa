// Script commands for the stylus paths that reach beyond the item: the date
// picker, the programs the item starts, their cards and the hand-off record.
//
//   picker FIELD up|down [COUNT]   taps field FIELD (1 = first shown) of the open
//                                  date picker, then its up or down button COUNT times
//   programs                       prints "program PATH" for each program started
//                                  since the last "programs", once they have ended
//   cards                          prints each card shown since the last "cards"
//                                  ("card PATH", then its lines indented)
//   dismiss                        closes the newest card (fails when none is open)
//   type TEXT...                   types the text (UTF-8) into the window with the
//                                  focus; while a new item's card is up, its subject
//   key NAME                       presses a key (key_names.h: "Tab", "shift+Tab",
//                                  "ctrl+v", "Left") on the window with the focus;
//                                  Enter, Escape and Backspace alone go to a new
//                                  item's card while one is up
//   handoff                        prints the hand-off record, or "handoff none"
#pragma once

#include "today/script/script.h"

ScriptAction PreparePicker(const ScriptArgs& args, std::string& error);
ScriptAction PreparePrograms(const ScriptArgs& args, std::string& error);
ScriptAction PrepareCards(const ScriptArgs& args, std::string& error);
ScriptAction PrepareDismiss(const ScriptArgs& args, std::string& error);
ScriptAction PrepareType(const ScriptArgs& args, std::string& error);
ScriptAction PrepareKey(const ScriptArgs& args, std::string& error);
ScriptAction PrepareHandoff(const ScriptArgs& args, std::string& error);
