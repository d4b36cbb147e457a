// CJobFinding: one thing the job check found, and its line of output.
#pragma once

#include <string>
#include <string_view>

struct CJobFinding {
    // Counted from 1; 0 where no line of the transformation file applies.
    int m_nLine = 0;
    std::string m_strSection;
    std::string m_strKey;
    std::string m_strText;

    // "FILE:LINE: SECTION: KEY: TEXT", an empty section or key left out; "FILE: TEXT" without a line.
    std::string Format(std::string_view fileName) const;
};
