// The transformation file tarvolin-batch works on: -t FILE, relative to the current folder, or the
// default file.
#pragma once

#include "cli/Console.h"

#include <optional>
#include <string>

// given: -t as given, empty for the default file. Made absolute, as a load needs it.
std::string TransformFilePath(const std::string& given);

// TransformFilePath(given) when that file can be opened for reading (a folder, FIFO or device cannot,
// without waiting); otherwise nothing, after the message that says so on console.
std::optional<std::string> ReadableTransformFile(const std::string& given, CConsole& console);

// The file as findings and the preview page name it: as the user gave it, else the default's path.
std::string ShownTransformFile(const std::string& given, const std::string& path);
