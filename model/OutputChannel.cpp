/*
 * Writes each line of one output straight into the buffer of its CAtomicOutputFile: WriteRoom
 * reserves bytes, the line is copied or formatted there, and Wrote records how many were used.
 * Data larger than the buffer goes through WriteString instead. Substitution reuses one string per
 * channel. WriteFormatted hands back a view of the bytes it wrote, so channels that write the same
 * line can copy them.
 */
#include "model/OutputChannel.h"

#include "model/SubstituteModelName.h"
#include "platform/SplitPath.h"

#include <cstring>

COutputChannel::COutputChannel(const CTransformGroup& group, std::size_t groupIndex, std::string outputName,
                               std::string outputPath)
    : m_rules(group), m_nGroupIndex(groupIndex), m_strOutputName(std::move(outputName)),
      m_strOutputPath(std::move(outputPath)) {}

bool COutputChannel::Create(std::span<const FileIdentity> protectedFiles) {
    return m_file.Create(m_strOutputPath, protectedFiles);
}

std::string COutputChannel::FileName() const {
    return std::string(FileNameOf(m_strOutputPath));
}

void COutputChannel::WriteLine(std::string_view line) {
    // Example: a 10-byte line needs 12 bytes with CR LF; only when that total exceeds the buffer
    // size is it written in two calls.
    if (line.size() + 2 > CStdioFile::kBufferSize) {
        m_file.WriteString(line);
        m_file.WriteString("\r\n");
        return;
    }
    char* out = m_file.WriteRoom(line.size() + 2);
    std::memcpy(out, line.data(), line.size());
    out[line.size()] = '\r';
    out[line.size() + 1] = '\n';
    m_file.Wrote(line.size() + 2);
}

void COutputChannel::WriteBytes(std::string_view bytes) {
    if (bytes.size() > CStdioFile::kBufferSize) {
        m_file.WriteString(bytes);
        return;
    }
    std::memcpy(m_file.WriteRoom(bytes.size()), bytes.data(), bytes.size());
    m_file.Wrote(bytes.size());
}

void COutputChannel::WriteSubstitutedLine(std::string_view line, std::string_view modelName) {
    // The count rises only when at least one occurrence was replaced.
    if (SubstituteModelNameInto(m_strSubstituted, line, modelName, m_strOutputName)) {
        ++m_counts.m_nNamesReplaced;
        WriteLine(m_strSubstituted);
    } else {
        WriteLine(line);
    }
}

std::string_view COutputChannel::WriteFormatted(const CFixedLineFormat& format,
                                                const CTransformGroup::Row& p) {
    // Room for the longest text the format can produce is reserved, but only the length actually
    // formatted is kept.
    char* const out = m_file.WriteRoom(format.MaxLength());
    const char* const end = format.FormatTo(out, p[0], p[1], p[2]);
    const auto size = static_cast<std::size_t>(end - out);
    m_file.Wrote(size);
    return {out, size};
}
