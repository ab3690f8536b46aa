// Script commands for the item's options (rows of script_commands.cpp):
//
//   options                 opens the item's options; the steps after it run
//                           inside the sheet until one leaves it ("done")
//   page N                  taps tab N (1 to 8) of the open sheet
//   check ID                taps the control ID (a check box) of the shown page
//   press ID                taps the control ID (a button) of the shown page
//   choose ID N             opens list ID of the shown page and picks entry N
//   done                    taps the sheet's "ok"
//   answer yes|no|ok|cancel answers the next message box
//   pick-colour RRGGBB|custom N|cancel   answers the next colour chooser
//   pick-file NAME|cancel   answers the next file dialog (a name in its
//                           folder or a device path)
//
// The answers are queued: they come before the tap that opens the dialog.
#pragma once

#include <string>

#include "today/script/script.h"

ScriptAction PrepareOptions(const ScriptArgs& args, std::string& error);
ScriptAction PreparePage(const ScriptArgs& args, std::string& error);
ScriptAction PrepareCheck(const ScriptArgs& args, std::string& error);
ScriptAction PreparePress(const ScriptArgs& args, std::string& error);
ScriptAction PrepareChoose(const ScriptArgs& args, std::string& error);
ScriptAction PrepareDone(const ScriptArgs& args, std::string& error);
ScriptAction PrepareAnswer(const ScriptArgs& args, std::string& error);
ScriptAction PreparePickColour(const ScriptArgs& args, std::string& error);
ScriptAction PreparePickFile(const ScriptArgs& args, std::string& error);
