// Loading a transformation file into the transform table and the main window's folders, and writing
// the remembered folders back at exit. The run log is opened by the first load and kept afterwards.
#pragma once

#include "geometry/TransformGroup.h"
#include "transformfile/ITransformFileTarget.h"

#include <string>

// path "" is the default file (GetDefaultProfilePath); a relative path is taken beside the executable.
// Replaces the folders, g_nTransforms, g_pTransforms and g_strLoadedTransformFile; a group with a value
// that does not parse shows message 114 and applies to no model file. Returns how many groups were
// rejected that way (the command line's exit status needs it).
// LogOpening::Leave keeps a closed run log closed (tarvolin-batch --dry-run writes nothing at all).
enum class LogOpening { Open, Leave };
int LoadTransformationFile(ITransformFileTarget& target, const std::string& path,
                           LogOpening logOpening = LogOpening::Open);

// Section Global of the default file: SourceDir only when not empty, DestDir always (also empty).
// The file's folder is made when it is missing.
void WriteRememberedFolders(const std::string& sourceDir, const std::string& destDir);

// The group a load builds from a section that holds only these two values: every other key at its
// default, so every transform is flagged identity, the boxes reach from -999 to 999 and no position is
// given. Its setters write their level-2 records as a load's do.
CTransformGroup DefaultTransformGroup(const std::string& match, const std::string& substitute = "*");
