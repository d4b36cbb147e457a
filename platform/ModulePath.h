// GetModuleFileNameA: the running executable's full path, from /proc/self/exe.
// Tests put a path of their own in its place (CScopedModuleFileName), so that "beside the executable"
// is a scratch folder.
#pragma once

#include "platform/ScopedInstaller.h"

#include <string>

std::string GetModuleFileName();

// Replaces the executable's path for this process (an empty path restores the real one) and returns
// the replacement in force before (empty for none). Only CScopedModuleFileName calls it: use that.
std::string SetModuleFileNameForTesting(std::string path);

using CScopedModuleFileName = CScopedInstaller<std::string, &SetModuleFileNameForTesting>;
