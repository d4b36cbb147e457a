#include "platform/UserConfigFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string UserConfigFolder() {
    // A relative value is invalid under the base-directory rules and is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        return config;
    }
    std::string home;
    if (const char* value = std::getenv("HOME"); value != nullptr && value[0] != '\0') {
        home = value;
    } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        home = user->pw_dir;
    }
    return home + "/.config";
}
