// CQuietLog: while one lives, the run log keeps no record (its level is 0), also where a log is open;
// the level it had comes back at the end of the scope. Create it on the stack.
#pragma once

#include "support/RunLog.h"

#include <utility>

class CQuietLog {
public:
    CQuietLog() : m_nLevel(std::exchange(theLog.m_nLogLevel, 0)) {}
    ~CQuietLog() { theLog.m_nLogLevel = m_nLevel; }
    CQuietLog(const CQuietLog&) = delete;
    CQuietLog& operator=(const CQuietLog&) = delete;

private:
    int m_nLevel;
};
