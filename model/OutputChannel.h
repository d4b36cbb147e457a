// COutputChannel: one output of a pass over a source: the group it is written for (with its line
// rules), its names, the file (written safely, put in place by Commit), the ways a line goes into it,
// and the counts of what the pass did to its lines. One read of the source can feed several channels,
// one per group that selects the source.
#pragma once

#include "geometry/TransformGroup.h"
#include "model/FixedLineFormat.h"
#include "model/GroupLineRules.h"
#include "model/RewriteCounts.h"
#include "platform/AtomicOutputFile.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class COutputChannel {
public:
    // groupIndex: the group's place in the table, where a later pass resumes.
    COutputChannel(const CTransformGroup& group, std::size_t groupIndex, std::string outputName,
                   std::string outputPath);

    // CAtomicOutputFile::Create: false, with nothing made, when the output cannot be opened.
    bool Create(std::span<const FileIdentity> protectedFiles);
    // Puts the output in place; throws CFileException when that fails.
    void Commit() { m_file.Close(); }
    // Drops the output; an older file at its path stays. Never throws.
    void Abandon() { m_file.Abandon(); }

    const CTransformGroup& Group() const { return m_rules.Group(); }
    void SetGroup(const CTransformGroup& group) { m_rules = CGroupLineRules(group); }
    const CGroupLineRules& Rules() const { return m_rules; }
    // What the pass has done to the lines so far.
    CRewriteCounts& Counts() { return m_counts; }
    const CRewriteCounts& Counts() const { return m_counts; }
    std::size_t GroupIndex() const { return m_nGroupIndex; }
    const std::string& OutputPath() const { return m_strOutputPath; }
    // Without extension, lowercase: what replaces the model name in the lines.
    const std::string& OutputName() const { return m_strOutputName; }
    // With extension, without folder.
    std::string FileName() const;

    // Each throws CFileException when the file takes no more bytes.
    // The line as read and CR LF.
    void WriteLine(std::string_view line);
    // Bytes as they are (a formatted line brings its own CR LF).
    void WriteBytes(std::string_view bytes);
    // The line with the model name replaced by the output name, and CR LF; counted when it changed.
    void WriteSubstitutedLine(std::string_view line, std::string_view modelName);
    // format filled with the first three values of p; returns the bytes written (with their CR LF),
    // which stay as they are until this channel's next write, for channels that write the same line.
    std::string_view WriteFormatted(const CFixedLineFormat& format, const CTransformGroup::Row& p);

private:
    CGroupLineRules m_rules;
    CRewriteCounts m_counts;
    std::size_t m_nGroupIndex;
    std::string m_strOutputName;
    std::string m_strOutputPath;
    CAtomicOutputFile m_file;
    std::string m_strSubstituted;
};
