// Where the default transformation file is: NAME.ini beside the executable (the portable place) when
// such a file is there or the folder can be written, else NAME/NAME.ini in the user's configuration
// folder. The folder a package installs the program to is never a portable place by being writable
// (only root can write it, and a file root left there would serve every user read-only).
#pragma once

#include <string>

// exeDir: the executable's folder with its trailing '/' (empty: the current folder); name: the
// application's name.
std::string DefaultTransformFilePath(const std::string& exeDir, const std::string& name);
