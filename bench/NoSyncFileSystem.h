// CNoSyncFileSystem: the real file system with fsync made a no-op, so that a benchmark measures the
// rewriter rather than the disk, or shows what the sync before a replacement costs.
#pragma once

#include "platform/PosixFileSystem.h"

class CNoSyncFileSystem : public CPosixFileSystem {
public:
    int Sync(int) override { return 0; }
};
