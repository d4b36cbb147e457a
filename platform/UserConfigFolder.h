// The user's configuration folder: $XDG_CONFIG_HOME when it is set to an absolute path, else
// ~/.config (the home folder from $HOME, or from the user database when that is unset).
#pragma once

#include <string>

std::string UserConfigFolder();
