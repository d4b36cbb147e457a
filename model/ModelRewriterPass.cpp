// The line pass of CModelRewriter: the whole source, line by line, into every output of the pass.
// Each line is read, split and parsed once; a vertex, texture-vertex or position line is computed and
// formatted once for all the groups that would write it alike.
#include "model/FixedLineFormat.h"
#include "model/ModelRewriter.h"
#include "model/SubstituteModelName.h"
#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/TextUtil.h"
#include "res/Resource.h"
#include "support/RunLog.h"

#include <cstring>

namespace {

using Row = CTransformGroup::Row;

// The first token equals keyword (lowercase) once lowercased.
bool IsKeyword(std::string_view token, std::string_view keyword) {
    if (token.size() != keyword.size()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (AsciiLower(token[i]) != keyword[i]) {
            return false;
        }
    }
    return true;
}

// What follows the first token, so that a keyword in any case still has its numbers read.
std::string_view AfterFirstToken(std::string_view text) {
    std::size_t pos = 0;
    NextToken(text, pos);
    return text.substr(pos);
}

// Three numbers as " %lf %lf %lf" reads them, into p = [x y z 1]; false when the text holds fewer.
bool ReadThreeNumbers(std::string_view text, Row& p) {
    const char* next = text.data();
    const char* const end = next + text.size();
    for (int i = 0; i < 3; ++i) {
        next = ParseDouble(next, end, p[i]);
        if (next == nullptr) {
            return false;
        }
    }
    p[3] = 1.0;
    return true;
}

const CFixedLineFormat& VertexLineFormat() {
    static const CFixedLineFormat format(IDS_VERTEX_LINE);
    return format;
}

const CFixedLineFormat& PositionLineFormat() {
    static const CFixedLineFormat format(IDS_POSITION_LINE);
    return format;
}

// The numbers of a line, read the first time a group needs them.
class CLineNumbers {
public:
    explicit CLineNumbers(std::string_view text) : m_text(text) {}
    // False when the text holds fewer than three numbers.
    bool Get(Row& p) {
        if (!m_bRead) {
            m_bRead = true;
            m_bValid = ReadThreeNumbers(m_text, m_values);
        }
        for (int i = 0; i < 4; ++i) {
            p[i] = m_values[i];
        }
        return m_bValid;
    }

private:
    std::string_view m_text;
    Row m_values{};
    bool m_bRead = false;
    bool m_bValid = false;
};

} // namespace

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
    FindSharedWork();
    m_nShared = 0;
    std::string_view line;
    while (m_inputFile.ReadLine(line)) {
        ProcessLine(line);
    }
    FlushShared();
    m_bPassCompleted = true;
}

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
        m_bMovesVertices = m_bMovesVertices || !group.AreVertexTransformsIdentity();
        m_bMovesTextureVertices = m_bMovesTextureVertices || !group.AreTextureTransformsIdentity();
        m_vertexShare[c] = m_textureShare[c] = m_positionShare[c] = c;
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
    const std::string_view token = NextToken(line, pos);
    if (IsKeyword(token, "verts")) {
        WriteLineToAll(line);
        ProcessBlock(TrimLeftBlanks(line), Block::Vertex);
    } else if (IsKeyword(token, "tverts")) {
        WriteLineToAll(line);
        ProcessBlock(TrimLeftBlanks(line), Block::TextureVertex);
    } else if (IsKeyword(token, "bitmap")) {
        // The source's own name, before substitution, is what texture blocks are compared with.
        m_strBitmap = NextToken(line, pos);
        MakeLower(m_strBitmap);
        m_bBitmapSeen = true;
        WriteSubstitutedLineToAll(line);
    } else if (IsKeyword(token, "position")) {
        TransformPositionLine(line);
    } else if (IsKeyword(token, "filedependancy")) {
        WriteLineToAll(line);
    } else {
        WriteSubstitutedLineToAll(line);
    }
}

void CModelRewriter::ProcessBlock(std::string_view header, Block block) {
    const int count = LeadingInt(AfterFirstToken(header));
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
    if (theLog.Records(2)) {
        const std::string_view logText =
            block == Block::Vertex ? "Successfully processed " : "Successfully processed texture ";
        for (std::size_t c = 0; c < m_nLive; ++c) {
            theLog.WriteLine(2, logText, m_strBlockHeader);
        }
    }
}

void CModelRewriter::LeaveBitmapCarryOverToALaterPass() {
    if (m_bPassCompleted || m_bBitmapSeen) {
        return;
    }
    for (std::size_t c = 1; c < m_nLive; ++c) {
        const CTransformGroup& group = m_channels[c]->Group();
        if (!group.AreTextureTransformsIdentity() && group.m_bHasTBitmap) {
            StopOutputsFrom(c, nullptr);
            return;
        }
    }
}

void CModelRewriter::TransformVertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    auto& written = m_written;
    ForEachOutput([&](COutputChannel& channel, std::size_t c) {
        const std::size_t share = m_vertexShare[c];
        if (share == c) {
            const CTransformGroup& group = channel.Group();
            Row p;
            // A group that moves no vertex leaves the line unparsed, byte for byte.
            if (!group.AreVertexTransformsIdentity() && numbers.Get(p) &&
                channel.VertexTransforms().ApplyInBox(p)) {
                written[c] = channel.WriteFormatted(VertexLineFormat(), p);
            } else {
                written[c] = {};
                channel.WriteLine(line);
            }
        } else if (written[share].empty()) {
            channel.WriteLine(line);
        } else {
            channel.WriteBytes(written[share]);
        }
    });
}

void CModelRewriter::TransformTextureVertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    auto& written = m_written;
    auto& records = m_records;
    ForEachOutput([&](COutputChannel& channel, std::size_t c) {
        const std::size_t share = m_textureShare[c];
        if (share == c) {
            written[c] = {};
            records[c] = Record::None;
            const CTransformGroup& group = channel.Group();
            Row t;
            // The line as read, unless the group moves texture vertices of this bitmap and the line
            // holds three numbers inside the texture box.
            const bool moves = !group.AreTextureTransformsIdentity();
            if (moves && group.m_bHasTBitmap && group.m_strTBitmap != m_strBitmap) {
                records[c] = Record::SkippingBitmap;
            } else if (moves && numbers.Get(t)) {
                if (channel.TextureTransforms().ApplyInBox(t)) {
                    written[c] = channel.WriteFormatted(VertexLineFormat(), t);
                } else {
                    records[c] = Record::OutOfRange;
                }
            }
            if (written[c].empty()) {
                channel.WriteLine(line);
            }
        } else if (written[share].empty()) {
            channel.WriteLine(line);
        } else {
            channel.WriteBytes(written[share]);
        }
        if (records[share] == Record::SkippingBitmap) {
            theLog.WriteLine(2, "Texture skipping bitmap ", m_strBitmap);
        } else if (records[share] == Record::OutOfRange) {
            theLog.WriteLine(2, "Texture vertex out of range ", line);
        }
    });
}

void CModelRewriter::TransformPositionLine(std::string_view line) {
    CLineNumbers numbers(AfterFirstToken(TrimLeftBlanks(line)));
    auto& written = m_written;
    ForEachOutput([&](COutputChannel& channel, std::size_t c) {
        const std::size_t share = m_positionShare[c];
        if (share == c) {
            Row p;
            if (numbers.Get(p)) {
                channel.PositionTransform().Apply(p);
                written[c] = channel.WriteFormatted(PositionLineFormat(), p);
            } else {
                written[c] = {};
                channel.WriteLine(line);
            }
        } else if (written[share].empty()) {
            channel.WriteLine(line);
        } else {
            channel.WriteBytes(written[share]);
        }
    });
}

void CModelRewriter::FailUnexpectedEof(const char* errorText) const {
    std::string message;
    AfxFormatString1(message, IDS_UNEXPECTED_EOF, m_strModelName);
    AfxMessageBox(message, MB_OK);
    throw CTextException(errorText);
}

void CModelRewriter::WriteLineToAll(std::string_view line) {
    // Several outputs take the line from the shared bytes, in one piece with the lines around it.
    if (m_nLive > 1 && line.size() <= kMaxSharedLine) {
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
    ForEachOutput([line](COutputChannel& channel, std::size_t) { channel.WriteLine(line); });
}

void CModelRewriter::FlushShared() {
    if (m_nShared == 0) {
        return;
    }
    const std::string_view bytes(m_shared.get(), m_nShared);
    m_nShared = 0;
    ForEachLiveOutput([bytes](COutputChannel& channel, std::size_t) { channel.WriteBytes(bytes); });
}

void CModelRewriter::WriteSubstitutedLineToAll(std::string_view line) {
    if (!m_bRenames || !HoldsModelName(line, m_strModelName)) {
        WriteLineToAll(line);
        return;
    }
    ForEachOutput([this, line](COutputChannel& channel, std::size_t) {
        channel.WriteSubstitutedLine(line, m_strModelName);
    });
}

template <typename Write> void CModelRewriter::ForEachOutput(Write&& write) {
    if (m_nShared != 0) {
        FlushShared();
    }
    ForEachLiveOutput(write);
}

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

void CModelRewriter::StopOutputsFrom(std::size_t from, std::exception_ptr failure) {
    for (std::size_t c = from; c < m_nLive; ++c) {
        m_channels[c]->Abandon();
    }
    m_nLive = from;
    m_passFailure = std::move(failure);
}
