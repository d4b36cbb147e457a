/*
 * Turns argv into a CCommandLine using getopt_long, and throws CUsageError with a message that
 * ends in "(see --help)" for an unknown option, a missing argument, a bad -j value, a forbidden
 * combination or a missing SOURCE. Words left after the options become the sources. --help and
 * --version return before any combination is checked. --list and --check accept an empty source
 * list, and every other mode needs at least one SOURCE. UsageText is the help text those messages
 * point to.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <getopt.h>

namespace {

// Long-only codes start at 1000, above every character code, so they never meet a short option in
// the switch. OptionName relies on this to tell the two kinds apart through optopt.
enum LongOnly { kList = 1000, kCheck, kPreview, kReport, kHelp, kVersion };

// getopt_long needs the all-zero entry to mark the end of the table.
const option kOptions[] = {
    {"transforms", required_argument, nullptr, 't'},
    {"dest", required_argument, nullptr, 'd'},
    {"jobs", required_argument, nullptr, 'j'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"report", required_argument, nullptr, kReport},
    {"list", no_argument, nullptr, kList},
    {"check", no_argument, nullptr, kCheck},
    {"preview", required_argument, nullptr, kPreview},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::string OptionName(int code, char** argv) {
    // A code other than '?' or ':' is a recognised short option and names itself.
    if (code != '?' && code != ':') {
        return std::string("-") + static_cast<char>(code);
    }
    // getopt_long leaves the offending word just before optind; a long-only option's optopt is its code.
    return optopt > 0 && optopt < kList ? std::string("-") + static_cast<char>(optopt)
                                        : std::string(argv[optind - 1]);
}

// -j's value: a whole number from 1 on (digits only).
int ParseJobs(const std::string& text) {
    // min at every digit keeps jobs within range: "99999" becomes 1024 without overflowing an int.
    constexpr int kMaxJobs = 1024;
    int jobs = 0;
    for (const char c : text) {
        // Any non-digit, including a sign, rejects the whole value: "4x" and "-2" fall to 0 and
        // are refused.
        if (c < '0' || c > '9') {
            jobs = 0;
            break;
        }
        jobs = std::min(jobs * 10 + (c - '0'), kMaxJobs);
    }
    // An empty text and "0" both end at 0 here.
    if (jobs < 1) {
        throw CUsageError("option -j needs a whole number from 1 on, not '" + text + "' (see --help)");
    }
    return jobs;
}

} // namespace

CCommandLine ParseCommandLine(int argc, char** argv) {
    CCommandLine commandLine;
    // opterr set to 0 stops getopt from printing its own messages, and optind set to 1 restarts
    // scanning so the parse can be run again.
    opterr = 0;
    optind = 1;
    for (;;) {
        // The leading ':' makes a missing argument come back as ':' instead of '?', so the two
        // messages can differ.
        const int code = getopt_long(argc, argv, ":t:d:j:nqv", kOptions, nullptr);
        if (code == -1) {
            break;
        }
        switch (code) {
        case 't':
            commandLine.m_strTransformFile = optarg;
            break;
        case 'd':
            // m_bHasDestDir keeps -d "" apart from no -d, so an empty -d is still applied over the
            // file's DestDir.
            commandLine.m_bHasDestDir = true;
            commandLine.m_strDestDir = optarg;
            break;
        case 'j':
            commandLine.m_nJobs = ParseJobs(optarg);
            break;
        case 'n':
            commandLine.m_bDryRun = true;
            break;
        case 'q':
            commandLine.m_bQuiet = true;
            break;
        case 'v':
            commandLine.m_bVerbose = true;
            break;
        case kReport:
            commandLine.m_bReport = true;
            commandLine.m_strReportFile = optarg;
            break;
        case kList:
            commandLine.m_bList = true;
            break;
        case kCheck:
            commandLine.m_bCheck = true;
            break;
        case kPreview:
            commandLine.m_bPreview = true;
            commandLine.m_strPreviewDir = optarg;
            break;
        case kHelp:
            commandLine.m_bHelp = true;
            break;
        case kVersion:
            commandLine.m_bVersion = true;
            break;
        case ':':
            throw CUsageError("option " + OptionName(code, argv) + " needs an argument (see --help)");
        default:
            throw CUsageError("unknown option " + OptionName(code, argv) + " (see --help)");
        }
    }
    // Everything after the options, and everything after "--", is a source.
    for (int i = optind; i < argc; ++i) {
        commandLine.m_arrSources.emplace_back(argv[i]);
    }
    // --help and --version skip every check below, so they work next to any other option or with
    // no SOURCE.
    if (commandLine.m_bHelp || commandLine.m_bVersion) {
        return commandLine;
    }
    // The combination rules come before the SOURCE check, so a bad combination is reported even
    // without sources.
    if (commandLine.m_bPreview && (commandLine.m_bCheck || commandLine.m_bList || commandLine.m_bDryRun)) {
        throw CUsageError("--preview cannot be combined with --check, --list or --dry-run (see --help)");
    }
    if (commandLine.m_bCheck && (commandLine.m_bList || commandLine.m_bDryRun)) {
        throw CUsageError("--check cannot be combined with --list or --dry-run (see --help)");
    }
    if ((commandLine.m_bVerbose || commandLine.m_bReport) &&
        (commandLine.m_bCheck || commandLine.m_bList || commandLine.m_bDryRun || commandLine.m_bPreview)) {
        // When both -v and --report are given, the message names -v.
        throw CUsageError(std::string(commandLine.m_bVerbose ? "-v" : "--report") +
                          " tells of a run: it cannot be combined with --check, --list, --dry-run or "
                          "--preview (see --help)");
    }
    // --list and --check need no SOURCE, and with them an empty list is accepted.
    if (commandLine.m_bList || commandLine.m_bCheck) {
        return commandLine;
    }
    if (commandLine.m_arrSources.empty()) {
        throw CUsageError("no SOURCE given (see --help)");
    }
    return commandLine;
}

// defaultFile is shown as the transformation file used when -t is not given.
std::string UsageText(const std::string& defaultFile) {
    return "Usage: tarvolin-batch [-t FILE] [-d DIR] [-j N] [-n] [-q] [-v] [--report FILE] [--list] [--] "
           "SOURCE...\n"
           "       tarvolin-batch --check [-t FILE] [-d DIR] [--] [SOURCE...]\n"
           "       tarvolin-batch --preview DIR [-t FILE] [-d DIR] [--] SOURCE...\n"
           "Rewrites model files as the transform groups of a transformation file direct.\n"
           "\n"
           "  -t, --transforms FILE  the transformation file (default: below)\n"
           "  -d, --dest DIR         the destination folder (default: DestDir of the transformation file)\n"
           "  -j, --jobs N           rewrite N source files at the same time (default: one per processor);\n"
           "                         outputs, log and messages are the same for every N\n"
           "  -n, --dry-run          print SOURCE -> OUTPUT per source file and matching group; write "
           "nothing\n"
           "  -q, --quiet            no progress bar\n"
           "  -v, --verbose          after each output, a line of what its group did to its lines, and a\n"
           "                         warning for an output the group changed nothing in\n"
           "      --report FILE      write a JSON record of each source and group of the run to FILE\n"
           "      --list             print the transform listing and exit\n"
           "      --check            print what will not work as meant, one FILE:LINE: finding a line;\n"
           "                         with SOURCEs also what each group selects and writes; write nothing\n"
           "      --preview DIR      draw what each group does to each source into DIR (SVG pictures and\n"
           "                         index.html); write no output and no log\n"
           "      --help             print this help and exit\n"
           "      --version          print the version and exit\n"
           "\n"
           "Default transformation file: " +
           defaultFile +
           "\n"
           "A SOURCE that is a folder stands for its *.mdl files, sorted by name.\n"
           "Exit status: 0 all done, 1 a source file failed, a group was rejected or the report was\n"
           "not put in place, 2 nothing done (usage, transformation file, sources, destination or\n"
           "report file), 130 cancelled;\n"
           "with --check: 0 nothing found, 1 findings, 2 usage or an unreadable transformation file.\n";
}
