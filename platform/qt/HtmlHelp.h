// The "&Help" button: opens the help file, the executable's path with ".CHM", with the desktop's
// program for it; when there is none or it cannot be opened, the manual (an HTML page made from the
// README) in the desktop's browser; when neither opens, "Failed to launch help.".
#pragma once

#include <string>

std::string HelpFilePath();

// The manual: the executable's path with ".html" in a build, else the installed one (in the data
// folder the executable's folder is installed beside); "" when neither is there.
std::string ManualFilePath();

// Returns whether the help file or the manual was handed to the desktop.
bool LaunchHelp();
