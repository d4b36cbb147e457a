// A batch job run in a scratch folder of its own and everything it left: every file of the folder
// (sources, outputs, run log) byte for byte, every message, progress call and record of a pair (with
// its counts) in order, and the summary. Two ways of running one job (one read per group or one for
// all, files in turn or at the same time) must leave equal snapshots.
#pragma once

#include "batch/OutputRecord.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A job: the files of its folder (path relative to the folder -> bytes; a path ending in '/' is a
// folder), with Tarvolin.ini among them, and the sources in run order, relative to the folder.
struct CBatchJob {
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_sources;
};

// How the job is run.
struct CRunWay {
    std::size_t m_nOutputsPerPass;
    int m_nJobs;
    std::string Name() const;
};

struct CBatchSnapshot {
    std::map<std::string, std::string> m_files;
    // Messages, progress calls and records as text, in order.
    std::vector<std::string> m_events;
    std::vector<COutputRecord> m_records;
    std::string m_strSummary;
};

// The job's files in folder.
void MaterializeJob(const CBatchJob& job, const std::filesystem::path& folder);

// Loads the job's Tarvolin.ini and runs its sources, in a fresh copy of its folder that is the current
// folder meanwhile (so relative names in the file, LogFileName and DestDir, stay inside it).
CBatchSnapshot RunJob(const CBatchJob& job, const CRunWay& way);

// "" when the two are equal, else what differs first.
std::string FirstDifference(const CBatchSnapshot& expected, const CBatchSnapshot& actual);
