/*
 * Builds one output line from a finding, each part after ": ": "a.txt:12: Global: DestDir: text",
 * or "a.txt: text" when there is no line.
 */
#include "check/JobFinding.h"

// The file name is taken as given by the caller, so the same finding can be shown under whatever
// name the command line used.
std::string CJobFinding::Format(std::string_view fileName) const {
    std::string line(fileName);
    if (m_nLine > 0) {
        line += ":" + std::to_string(m_nLine);
    }
    for (const std::string* part : {&m_strSection, &m_strKey}) {
        if (!part->empty()) {
            line += ": " + *part;
        }
    }
    return line + ": " + m_strText;
}
