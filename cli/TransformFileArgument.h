// The transformation file tarvolin-batch works on: -t FILE, relative to the current folder, or the
// default file.
#pragma once

#include <string>

// given: -t as given, empty for the default file. Made absolute, as a load needs it.
std::string TransformFilePath(const std::string& given);

// Whether the file can be opened for reading (a folder, FIFO or device cannot, without waiting).
bool CanReadTransformFile(const std::string& path);
