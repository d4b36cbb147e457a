// CRunPlan: which source files of a run may be rewritten at the same time without changing what the
// run leaves behind. Made before the run from names alone (no source is opened): two files that share a
// file, read or written (an output that is another source, two outputs of one path, a source given
// twice), keep the order of the run, and a source that the run itself writes as it goes (its run log,
// standard error) is read when every earlier file is done and no later one has begun.
#pragma once

#include "geometry/TransformGroup.h"
#include "platform/AtomicOutputFile.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

class CRunPlan {
public:
    // runWrites: the files the run writes while it goes, by identity.
    CRunPlan(std::span<const std::string> sources, const std::string& destDir,
             std::span<const CTransformGroup> groups, std::span<const FileIdentity> runWrites);

    // The earlier files that must be done before file i begins.
    std::span<const std::size_t> WaitsFor(std::size_t i) const { return m_waits[i]; }
    // File i is rewritten alone: after every earlier file, before every later one.
    bool RunsAlone(std::size_t i) const { return m_runsAlone[i] != 0; }

private:
    std::vector<std::vector<std::size_t>> m_waits;
    std::vector<char> m_runsAlone;
};
