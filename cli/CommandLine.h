// tarvolin-batch's command line: [-t FILE] [-d DIR] [-j N] [-n] [-q] [-v] [--report FILE] [--list]
// [--check] [--preview DIR] [--] SOURCE... Parsed with getopt_long; a usage error is a CUsageError
// carrying its one-line message.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct CCommandLine {
    std::string m_strTransformFile; // as given with -t; empty: Tarvolin.ini beside the executable
    bool m_bHasDestDir = false;
    std::string m_strDestDir;
    bool m_bDryRun = false;
    bool m_bQuiet = false;
    // -v: a line of counts after each output, and a warning for an output its group changed nothing in.
    bool m_bVerbose = false;
    // --report: a JSON record of every pair of a source and a group of the run, written to this file.
    bool m_bReport = false;
    std::string m_strReportFile;
    // -j: how many source files are rewritten at the same time; 0 when not given (one per processor).
    int m_nJobs = 0;
    bool m_bList = false;
    // Look the job over instead of running it; SOURCE operands are optional then.
    bool m_bCheck = false;
    // Draw what each group would do into this folder instead of running.
    bool m_bPreview = false;
    std::string m_strPreviewDir;
    bool m_bHelp = false;
    bool m_bVersion = false;
    std::vector<std::string> m_arrSources;
};

class CUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

CCommandLine ParseCommandLine(int argc, char** argv);

// The --help text, LF-ended lines; defaultFile is the transformation file used without -t.
std::string UsageText(const std::string& defaultFile);
