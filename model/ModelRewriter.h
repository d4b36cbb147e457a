// CModelRewriter: rewrites one source model file into one output file per transform group that
// selects it. The file side opens the source, names each output from the group's patterns and opens it
// safely; the line pass reads the source, recomputing vertex, texture-vertex and position lines through
// each group and putting the output's name in place of the model's. One read of the source can write
// the outputs of several groups; what the user sees is the same as when each group reads it anew.
#pragma once

#include "geometry/TransformGroup.h"
#include "model/ModelLineRules.h"
#include "model/OutputChannel.h"
#include "model/ProtectedFiles.h"
#include "model/RewriteEvents.h"
#include "platform/Object.h"
#include "platform/StdioFile.h"

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CModelRewriter : public CObject {
public:
    // The most outputs one read of the source writes (each holds a file and its buffer).
    static constexpr std::size_t kMaxOutputsPerPass = 8;

    // Opens the source for reading (CFileException when it cannot) and takes its lowercased base name as
    // the model name; an empty base name shows message 107 and throws CTextException("Invalid file name.").
    // runFiles: the files of the run that no output may replace; the source itself is added to them.
    CModelRewriter(const std::string& sourcePath, const std::string& destDir,
                   const CProtectedFiles& runFiles);
    // Closes the source, and abandons every output that no pass completed.
    ~CModelRewriter() override;

    // False when the group does not select this source. Otherwise names the output, refuses a source
    // that is not an ASCII model (a message, then CTextException), opens the output or throws
    // CTextException("Cannot open output file."), rewinds the source and returns true.
    bool OpenOutput(const CTransformGroup& group);
    // OpenOutput's naming alone (match test, output name and path): no check, no file, no log record.
    bool PlanOutput(const CTransformGroup& group);
    // The output's file name with extension, without folder.
    std::string GetOutputFileName() const;
    // The names a pass replaces one with the other: the source's lowercased base name, and the output's
    // name without folder and extension.
    const std::string& GetModelName() const { return m_strModelName; }
    const std::string& GetOutputName() const { return m_strOutputName; }
    const std::string& GetOutputPath() const { return m_strOutputPath; }

    // One pass over the whole source for the group OpenOutput accepted; the output is in place when it
    // returns. A truncated block shows message 108 and throws CTextException; file errors leave as
    // CFileException. After any error the output is abandoned and an older file at its path is kept.
    void ProcessFile(const CTransformGroup& group);

    // Every group of groups that selects the source, in table order, as OpenOutput and ProcessFile would
    // run them one after the other, but with up to maxOutputsPerPass (at most kMaxOutputsPerPass)
    // outputs written from one read of the source. events hears of each output where the group-by-group
    // run announces it (before its pass) and puts it in place, with the counts of its pass. Errors leave
    // as there: the outputs of the groups before a failing one are in place, that group's and the later
    // ones' are not. Several outputs per pass write the run log's per-line records out of order, so a
    // run that keeps them (threshold 2) passes 1.
    void ProcessGroups(std::span<const CTransformGroup> groups, IRewriteEvents& events,
                       std::size_t maxOutputsPerPass);
    // Whether the source is one of files (by identity, so through links too).
    bool ReadsOneOf(std::span<const FileIdentity> files) const;
    // False when the source's first 4,096 bytes hold a NUL byte: no ASCII model file, which OpenOutput
    // refuses. Looked at once; a read error throws CFileException.
    bool IsAsciiModel();

private:
    // Sets m_strOutputName and m_strOutputPath from m_strSubstitute.
    void BuildOutputName();
    // OpenOutput's checks and open for the group planned last; false when the output cannot be opened.
    bool OpenChannel(const CTransformGroup& group, std::size_t groupIndex);
    // One pass of ProcessGroups from group first on; returns the group the next pass starts at.
    std::size_t ProcessGroupsPass(std::span<const CTransformGroup> groups, std::size_t first,
                                  IRewriteEvents& events, std::size_t maxOutputs);
    bool IsOutputOfThisPass(const std::string& path) const;
    void AbandonOutputs();

    // The line pass: the whole source into every channel that is still written.
    void RunPass();
    void FindSharedWork();
    void ProcessLine(std::string_view line);
    enum class Block { Vertex, TextureVertex };
    // header: the block's header line without its leading blanks.
    void ProcessBlock(std::string_view header, Block block);
    void TransformVertexLine(std::string_view line);
    void TransformTextureVertexLine(std::string_view line);
    void TransformPositionLine(std::string_view line);
    // One vertex, texture-vertex or position line into every output. The first output of each share
    // computes it (compute(channel, row) gives the outcome) and writes it formatted where
    // rewrites(outcome), else as read; the outputs that share its work take the same bytes. Each output
    // counts the outcome, then heard(outcome) runs.
    template <typename Outcome, typename Rewrites, typename Compute, typename Heard>
    void WriteComputedLine(std::string_view line, const std::vector<std::size_t>& shares,
                           std::array<Outcome, kMaxOutputsPerPass>& outcomes, const CFixedLineFormat& format,
                           Rewrites&& rewrites, Compute&& compute, Heard&& heard);
    // Before any bitmap line of the first pass, a later group would compare texture vertices with the
    // last bitmap name of the whole file, which is not known yet: such groups leave this pass.
    void LeaveBitmapCarryOverToALaterPass();
    // Message 108 and the error that ends the pass, for a block the source ends inside.
    [[noreturn]] void FailUnexpectedEof(const char* errorText) const;

    void WriteLineToAll(std::string_view line);
    void WriteSubstitutedLineToAll(std::string_view line);
    // Writes the shared bytes to every channel still written.
    void FlushShared();
    // Calls write(channel, index) for each channel still written, after the shared bytes. A channel
    // whose file takes no more bytes stops being written, and so do the ones after it; the first one's
    // failure ends the pass.
    template <typename Write> void ForEachOutput(Write&& write);
    template <typename Write> void ForEachLiveOutput(Write&& write);
    // Channels from on are written no more; failure (or null: they move to a later pass) is kept.
    void StopOutputsFrom(std::size_t from, std::exception_ptr failure);

    std::string m_strInputPath;
    CStdioFile m_inputFile;
    // The run's files and this source.
    CProtectedFiles m_protectedFiles;
    std::string m_strModelName;
    std::string m_strDestDir;
    std::string m_strOutputPath;
    std::string m_strOutputName;
    std::string m_strMatch;
    std::string m_strSubstitute;
    std::string m_strBitmap;

    std::string m_strExtension;
    // Looked at once, when a group first selects the source.
    std::optional<bool> m_bAsciiModel;

    // The outputs of the pass being prepared or run, in table order; the first m_nLive are written.
    std::vector<std::unique_ptr<COutputChannel>> m_channels;
    std::size_t m_nLive = 0;
    // Why the channel at m_nLive stopped: a write that failed, or null when it moved to a later pass.
    std::exception_ptr m_passFailure;
    // For each channel, the first channel whose group writes the same vertex (texture vertex, position)
    // lines, which formats them for both.
    std::vector<std::size_t> m_vertexShare;
    std::vector<std::size_t> m_textureShare;
    std::vector<std::size_t> m_positionShare;
    // For the line being written: each channel's outcome and, where it moved the line, what it wrote,
    // which the channels that share its work take. Kept here so that no line clears them.
    std::array<std::string_view, kMaxOutputsPerPass> m_written;
    std::array<EVertexLine, kMaxOutputsPerPass> m_vertexOutcomes{};
    std::array<ETextureVertexLine, kMaxOutputsPerPass> m_textureOutcomes{};
    std::array<EPositionLine, kMaxOutputsPerPass> m_positionOutcomes{};
    // Some channel's output name differs from the model name, so lines holding it change.
    bool m_bRenames = false;
    // Some channel's group changes vertices (texture vertices); else their blocks are copied.
    bool m_bMovesVertices = false;
    bool m_bMovesTextureVertices = false;
    // A pass has read the whole source, so m_strBitmap holds the last bitmap name of the file.
    bool m_bPassCompleted = false;
    bool m_bBitmapSeen = false;
    std::string m_strBlockHeader;
    // Lines (with their CR LF) that every channel still written takes alike, gathered to be written
    // in one piece: copying a run of lines once per output is cheaper than line by line.
    static constexpr std::size_t kSharedCapacity = 64 * 1024;
    static constexpr std::size_t kMaxSharedLine = 4 * 1024;
    std::unique_ptr<char[]> m_shared;
    std::size_t m_nShared = 0;
};
