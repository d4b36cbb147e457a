// The line pass of CModelRewriter: the whole source, line by line, into every output of the pass.
// Each line is read, split and parsed once; a vertex, texture-vertex or position line is computed and
// formatted once for all the groups that would write it alike.
#include "model/FixedLineFormat.h"
#include "model/LineNumbers.h"
#include "model/ModelLineRules.h"
#include "model/ModelRewriter.h"
#include "model/SubstituteModelName.h"
#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"
#include "res/Resource.h"
#include "support/RunLog.h"

#include <cstring>

namespace {

using Row = CTransformGroup::Row;

const CFixedLineFormat& VertexLineFormat() {
    static const CFixedLineFormat format(IDS_VERTEX_LINE);
    return format;
}

const CFixedLineFormat& PositionLineFormat() {
    static const CFixedLineFormat format(IDS_POSITION_LINE);
    return format;
}

} // namespace

// Runs one pass with the first channel set to group, then commits only that channel. Every
// failure, including one from Commit, goes through AbandonOutputs and is rethrown, and the
// channels are cleared only when all of it succeeded.
void CModelRewriter::ProcessFile(const CTransformGroup& group) {
    try {
        if (m_channels.empty()) {
            throw CFileException(CFileException::genericException, EBADF, m_strOutputPath);
        }
        m_channels.front()->SetGroup(group);
        RunPass();
        m_channels.front()->Commit();
    } catch (...) {
        AbandonOutputs();
        throw;
    }
    m_channels.clear();
}

void CModelRewriter::RunPass() {
    m_nLive = m_channels.size();
    m_passFailure = nullptr;
    m_bBitmapSeen = false;
    // Shares must be known before the first line, since every computed line relies on them.
    FindSharedWork();
    m_nShared = 0;
    std::string_view line;
    while (m_inputFile.ReadLine(line)) {
        ProcessLine(line);
    }
    FlushShared();
    m_bPassCompleted = true;
}

// Links each channel to the earliest channel that would write the same vertex, texture-vertex and
// position lines. It also notes whether any group moves vertices or texture vertices, and whether
// any output name differs from the model's. Example: if groups 0 and 2 move vertices alike and
// group 1 differs, m_vertexShare is {0, 1, 0}.
void CModelRewriter::FindSharedWork() {
    const std::size_t count = m_channels.size();
    m_vertexShare.assign(count, 0);
    m_textureShare.assign(count, 0);
    m_positionShare.assign(count, 0);
    m_bRenames = false;
    m_bMovesVertices = false;
    m_bMovesTextureVertices = false;
    for (std::size_t c = 0; c < count; ++c) {
        const CTransformGroup& group = m_channels[c]->Group();
        m_bMovesVertices = m_bMovesVertices || m_channels[c]->Rules().MovesVertices();
        m_bMovesTextureVertices = m_bMovesTextureVertices || m_channels[c]->Rules().MovesTextureVertices();
        m_vertexShare[c] = m_textureShare[c] = m_positionShare[c] = c;
        // Counting down means the last match kept is the lowest index. Taking that channel's own
        // share keeps every share at or below c, so the sharing channel is handled earlier on the
        // same line.
        for (std::size_t e = c; e-- > 0;) {
            const CTransformGroup& earlier = m_channels[e]->Group();
            if (earlier.MovesVerticesAs(group)) {
                m_vertexShare[c] = m_vertexShare[e];
            }
            if (earlier.MovesTextureVerticesAs(group)) {
                m_textureShare[c] = m_textureShare[e];
            }
            if (earlier.MovesPositionsAs(group)) {
                m_positionShare[c] = m_positionShare[e];
            }
        }
        m_bRenames = m_bRenames || m_channels[c]->OutputName() != m_strModelName;
    }
}

void CModelRewriter::ProcessLine(std::string_view line) {
    std::size_t pos = 0;
    switch (ClassifyModelLine(line, pos)) {
    case EModelLine::Verts:
        // The header goes out first; the block then reads its own lines, so the main loop never
        // sees them.
        WriteLineToAll(line);
        ProcessBlock(TrimLeftBlanks(line), Block::Vertex);
        break;
    case EModelLine::TVerts:
        WriteLineToAll(line);
        ProcessBlock(TrimLeftBlanks(line), Block::TextureVertex);
        break;
    case EModelLine::Bitmap:
        // The source's own name, before substitution, is what texture blocks are compared with.
        m_strBitmap = NextToken(line, pos);
        MakeLower(m_strBitmap);
        // Once a bitmap line is seen, LeaveBitmapCarryOverToALaterPass no longer stops outputs.
        m_bBitmapSeen = true;
        WriteSubstitutedLineToAll(line);
        break;
    case EModelLine::Position:
        TransformPositionLine(line);
        break;
    case EModelLine::FileDependancy:
        WriteLineToAll(line);
        break;
    case EModelLine::Ordinary:
        WriteSubstitutedLineToAll(line);
        break;
    }
}

// A count of zero or below reads no lines and adds nothing to the counts.
void CModelRewriter::ProcessBlock(std::string_view header, Block block) {
    const int count = BlockLineCount(header);
    // The header views the read buffer, which the block's own lines reuse.
    m_strBlockHeader.assign(header);
    if (block == Block::TextureVertex && count > 0) {
        LeaveBitmapCarryOverToALaterPass();
    }
    std::string_view line;
    // Blocks no group changes are copied line by line, unread.
    const bool copied = block == Block::Vertex ? !m_bMovesVertices : !m_bMovesTextureVertices;
    for (int i = 0; i < count; ++i) {
        if (copied) {
            if (!m_inputFile.ReadLine(line)) {
                // FailUnexpectedEof always throws, so no write follows a failed read.
                FailUnexpectedEof(block == Block::Vertex ? "Unexepected EOF processing verts"
                                                         : "Unexepected EOF processing tverts");
            }
            WriteLineToAll(line);
        } else if (block == Block::Vertex) {
            if (!m_inputFile.ReadLine(line)) {
                FailUnexpectedEof("Unexepected EOF processing verts");
            }
            TransformVertexLine(line);
        } else {
            if (!m_inputFile.ReadLine(line)) {
                FailUnexpectedEof("Unexepected EOF processing tverts");
            }
            TransformTextureVertexLine(line);
        }
    }
    // Only copied blocks are counted here; transformed lines are tallied one by one in
    // WriteComputedLine.
    if (copied && count > 0) {
        // Every line of the block was copied unread for every output still written.
        for (std::size_t c = 0; c < m_nLive; ++c) {
            CRewriteCounts& counts = m_channels[c]->Counts();
            std::int64_t& unparsed =
                block == Block::Vertex ? counts.m_nVerticesUnparsed : counts.m_nTextureVerticesUnparsed;
            unparsed += count;
        }
    }
    // The same log line is written once per live output.
    if (theLog.Records(2)) {
        const std::string_view logText =
            block == Block::Vertex ? "Successfully processed " : "Successfully processed texture ";
        for (std::size_t c = 0; c < m_nLive; ++c) {
            theLog.WriteLine(2, logText, m_strBlockHeader);
        }
    }
}

// Applies only while no pass on this rewriter has completed and no bitmap line has been read. The
// first channel from 1 on whose group moves texture vertices and has m_bHasTBitmap is stopped,
// together with every channel after it, and no failure is recorded; channel 0 is never stopped
// here. Example: with four live channels where only channel 2 qualifies, channels 2 and 3 are
// abandoned and m_nLive becomes 2.
void CModelRewriter::LeaveBitmapCarryOverToALaterPass() {
    if (m_bPassCompleted || m_bBitmapSeen) {
        return;
    }
    for (std::size_t c = 1; c < m_nLive; ++c) {
        if (m_channels[c]->Rules().MovesTextureVertices() && m_channels[c]->Group().m_bHasTBitmap) {
            StopOutputsFrom(c, nullptr);
            return;
        }
    }
}

void CModelRewriter::TransformVertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    WriteComputedLine(
        line, m_vertexShare, m_vertexOutcomes, VertexLineFormat(),
        [](EVertexLine outcome) { return outcome == EVertexLine::Moved; },
        [&numbers](COutputChannel& channel, Row& p) { return channel.Rules().Vertex(numbers, p); },
        [](EVertexLine) {});
}

void CModelRewriter::TransformTextureVertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    WriteComputedLine(
        line, m_textureShare, m_textureOutcomes, VertexLineFormat(),
        [](ETextureVertexLine outcome) { return outcome == ETextureVertexLine::Moved; },
        [this, &numbers](COutputChannel& channel, Row& t) {
            return channel.Rules().TextureVertex(numbers, m_strBitmap, t);
        },
        [this, line](ETextureVertexLine outcome) {
            if (outcome == ETextureVertexLine::OtherBitmap) {
                theLog.WriteLine(2, "Texture skipping bitmap ", m_strBitmap);
            } else if (outcome == ETextureVertexLine::OutsideBox) {
                theLog.WriteLine(2, "Texture vertex out of range ", line);
            }
        });
}

// Every parsed outcome is rewritten in the fixed form, even for a group that moves nothing; only
// an unparsed line is copied as read.
void CModelRewriter::TransformPositionLine(std::string_view line) {
    CLineNumbers numbers(PositionNumbersText(line));
    WriteComputedLine(
        line, m_positionShare, m_positionOutcomes, PositionLineFormat(),
        [](EPositionLine outcome) { return outcome != EPositionLine::Unparsed; },
        [&numbers](COutputChannel& channel, Row& p) { return channel.Rules().Position(numbers, p); },
        [](EPositionLine) {});
}

// Computes a line once per distinct share. A channel that is its own share computes the row and,
// when the line is rewritten, keeps the formatted bytes in m_written. A later channel with that
// share reuses the outcome and those bytes, which are still valid because their owner has not
// written again on this line. Example: with shares {0, 1, 0}, channels 0 and 1 compute, and
// channel 2 copies channel 0's bytes.
template <typename Outcome, typename Rewrites, typename Compute, typename Heard>
void CModelRewriter::WriteComputedLine(std::string_view line, const std::vector<std::size_t>& shares,
                                       std::array<Outcome, kMaxOutputsPerPass>& outcomes,
                                       const CFixedLineFormat& format, Rewrites&& rewrites, Compute&& compute,
                                       Heard&& heard) {
    ForEachOutput([&](COutputChannel& channel, std::size_t c) {
        const std::size_t share = shares[c];
        if (share == c) {
            Row row;
            outcomes[c] = compute(channel, row);
            if (rewrites(outcomes[c])) {
                m_written[c] = channel.WriteFormatted(format, row);
            } else {
                // A line the group does not rewrite is written byte for byte as read.
                channel.WriteLine(line);
            }
        } else if (rewrites(outcomes[share])) {
            channel.WriteBytes(m_written[share]);
        } else {
            channel.WriteLine(line);
        }
        Tally(channel.Counts(), outcomes[share]);
        heard(outcomes[share]);
    });
}

// The thrown text begins with "Unexepected EOF", which DescribeRewriteFailure matches by prefix.
void CModelRewriter::FailUnexpectedEof(const char* errorText) const {
    std::string message;
    AfxFormatString1(message, IDS_UNEXPECTED_EOF, m_strModelName);
    AfxMessageBox(message, MB_OK);
    throw CTextException(errorText);
}

void CModelRewriter::WriteLineToAll(std::string_view line) {
    // Several outputs take the line from the shared bytes, in one piece with the lines around it.
    if (m_nLive > 1 && line.size() <= kMaxSharedLine) {
        // Flushes first when the line and its CR LF would overflow the buffer, which then starts
        // empty.
        if (m_nShared + line.size() + 2 > kSharedCapacity) {
            FlushShared();
        }
        if (!m_shared) {
            m_shared = std::make_unique_for_overwrite<char[]>(kSharedCapacity);
        }
        char* out = m_shared.get() + m_nShared;
        std::memcpy(out, line.data(), line.size());
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
        m_nShared += line.size() + 2;
        return;
    }
    // With one live output, or a line too long to hold, each output is written directly;
    // ForEachOutput flushes the held bytes first, so the order of lines is kept.
    ForEachOutput([line](COutputChannel& channel, std::size_t) { channel.WriteLine(line); });
}

void CModelRewriter::FlushShared() {
    if (m_nShared == 0) {
        return;
    }
    const std::string_view bytes(m_shared.get(), m_nShared);
    // The count is reset before the writes, and the view stays valid because the buffer itself is
    // kept. ForEachLiveOutput is called directly, since ForEachOutput would call back here.
    m_nShared = 0;
    ForEachLiveOutput([bytes](COutputChannel& channel, std::size_t) { channel.WriteBytes(bytes); });
}

void CModelRewriter::WriteSubstitutedLineToAll(std::string_view line) {
    // Outputs substitute their own names only when some output is renamed and the line holds the
    // model name in either case; otherwise one shared copy serves them all.
    if (!m_bRenames || !HoldsModelName(line, m_strModelName)) {
        WriteLineToAll(line);
        return;
    }
    ForEachOutput([this, line](COutputChannel& channel, std::size_t) {
        channel.WriteSubstitutedLine(line, m_strModelName);
    });
}

// Held shared bytes go out first, so a line written per output never overtakes the lines before
// it.
template <typename Write> void CModelRewriter::ForEachOutput(Write&& write) {
    if (m_nShared != 0) {
        FlushShared();
    }
    ForEachLiveOutput(write);
}

// m_nLive is read on each turn, so stopping outputs ends the loop. A file error on channel 0 is
// rethrown and fails the pass. On a later channel, that channel and all after it are abandoned and
// the error is kept in m_passFailure. Other exceptions pass through.
template <typename Write> void CModelRewriter::ForEachLiveOutput(Write&& write) {
    for (std::size_t c = 0; c < m_nLive; ++c) {
        try {
            write(*m_channels[c], c);
        } catch (const CFileException&) {
            if (c == 0) {
                throw;
            }
            StopOutputsFrom(c, std::current_exception());
        }
    }
}

// A later stop replaces the kept failure; outputs below from go on being written.
void CModelRewriter::StopOutputsFrom(std::size_t from, std::exception_ptr failure) {
    for (std::size_t c = from; c < m_nLive; ++c) {
        m_channels[c]->Abandon();
    }
    m_nLive = from;
    m_passFailure = std::move(failure);
}
