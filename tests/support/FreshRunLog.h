// CFreshRunLog: theLog as the process starts with it (closed, level 0, no failed write remembered) for
// as long as it lives, and so again when it ends, whatever the test did with it.
#pragma once

#include "support/RunLog.h"

class CFreshRunLog {
public:
    CFreshRunLog() { theLog.ResetForTesting(); }
    ~CFreshRunLog() { theLog.ResetForTesting(); }
    CFreshRunLog(const CFreshRunLog&) = delete;
    CFreshRunLog& operator=(const CFreshRunLog&) = delete;
};
