/*
 * Reads one source model line by line for one group, deciding each line with the group's line
 * rules so the counts match the rewriter's, and collects points, bounds and face edges into a
 * CPreviewModel. CPreviewPass does one pass. Run sorts each line by kind, Block reads a counted
 * vertex or texture-vertex block, and OrdinaryLine follows nodes, animations and the rows that
 * come after a "faces" or "weights" line. The current node's vertices are kept so that FaceRow can
 * turn face rows into edges, each shared edge drawn once. The bitmap string belongs to the reader
 * and is only referenced by the pass, so its value carries from one pass to the next.
 */
#include "preview/PreviewReader.h"

#include "model/GroupLineRules.h"
#include "model/LineNumbers.h"
#include "model/ModelLineRules.h"
#include "model/SubstituteModelName.h"
#include "platform/FormatString.h"
#include "platform/NumberText.h"
#include "platform/TextUtil.h"
#include "res/Resource.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

using Row = CTransformGroup::Row;

// Above this many vertices a node's later vertices are not kept for its faces.
constexpr std::size_t kNodeVertexLimit = std::size_t{1} << 21;
// Above this many edges of one node, edges shared by two faces are drawn twice.
constexpr std::size_t kEdgeSetLimit = std::size_t{1} << 20;
// At most this many distinct bitmap names are listed; each further distinct name only adds to
// m_nMoreBitmaps.
constexpr std::size_t kBitmapsShown = 12;
// A face row counts only when it has this many integers; just the first three are used, as vertex
// indices.
constexpr int kFaceRowNumbers = 8;

PreviewPoint3 ToPreviewPoint3(const Row& p) {
    return {p[0], p[1], p[2]};
}

// The returned view points into buffer, so it is valid only until buffer is written again.
std::string_view FirstTokenLower(std::string_view line, std::string& buffer) {
    std::size_t pos = 0;
    buffer = NextToken(line, pos);
    MakeLower(buffer);
    return buffer;
}

// One pass: the line rules of the rewriter, with the model's structure read alongside.
class CPreviewPass {
public:
    CPreviewPass(const CTransformGroup& group, const std::string& modelName, const std::string& outputName,
                 std::string& bitmap)
        : m_group(group), m_rules(group), m_modelName(modelName), m_outputName(outputName), m_bitmap(bitmap) {
    }

    void Run(CStdioFile& file);
    CPreviewModel& Model() { return m_model; }

private:
    // One entry per vertex line of the current node, including lines that fail to parse or are not
    // finite (m_bDrawn false), so a face's indices still match line positions.
    struct NodeVertex {
        PreviewPoint3 m_before;
        PreviewPoint3 m_after;
        bool m_bDrawn;
        bool m_bMoved;
    };

    bool ReadLine(CStdioFile& file, std::string& line);
    void Block(CStdioFile& file, std::string_view header, bool texture);
    void VertexLine(std::string_view line);
    void TextureVertexLine(std::string_view line);
    void PositionLine(std::string_view line);
    void Bitmap(std::string_view line, std::size_t pos);
    void OrdinaryLine(std::string_view line);
    void FaceRow(std::string_view line);
    void AddEdge(int from, int to);
    void StartVertexList();
    void CountNameReplaced(std::string_view line);

    const CTransformGroup& m_group;
    const CGroupLineRules m_rules;
    const std::string& m_modelName;
    const std::string& m_outputName;
    std::string& m_bitmap;
    CPreviewModel m_model;

    // True from a "newanim" line until a "doneanim" line; lines read in between are counted as
    // animation lines and never drawn.
    bool m_bInAnimation = false;
    // Makes m_nMeshNodes count a node once, however many vertex blocks it has; cleared at each
    // "node" line.
    bool m_bNodeHasVerts = false;
    // Rows still expected after a faces or weights header. Run zeroes both on every line that is
    // not Ordinary, so such a line ends the list.
    std::int64_t m_nFaceRowsLeft = 0;
    std::int64_t m_nWeightRowsLeft = 0;
    std::vector<NodeVertex> m_nodeVertices;
    // Keys of the current node's edges: the smaller index goes in the high 32 bits, the larger in
    // the low bits.
    std::unordered_set<std::uint64_t> m_edgeSet;
    // Scratch strings reused across lines to avoid allocating for every line.
    std::string m_line;
    std::string m_blockLine;
    std::string m_token;
    std::string m_substituted;
};

void CPreviewPass::Run(CStdioFile& file) {
    while (ReadLine(file, m_line)) {
        const std::string_view line = m_line;
        std::size_t pos = 0;
        const EModelLine kind = ClassifyModelLine(line, pos);
        if (kind != EModelLine::Ordinary) {
            m_nFaceRowsLeft = 0;
            m_nWeightRowsLeft = 0;
        }
        switch (kind) {
        case EModelLine::Verts:
        case EModelLine::TVerts:
            Block(file, line, kind == EModelLine::TVerts);
            // Only Block sets m_strFailure, when the file ends inside a block, and the pass stops
            // there.
            if (!m_model.m_strFailure.empty()) {
                return;
            }
            break;
        case EModelLine::Bitmap:
            Bitmap(line, pos);
            break;
        case EModelLine::Position:
            PositionLine(line);
            break;
        case EModelLine::FileDependancy:
            break;
        case EModelLine::Ordinary:
            CountNameReplaced(line);
            OrdinaryLine(line);
            break;
        }
    }
}

// All reads pass through here, block lines included, so vertex lines inside an animation are also
// counted as animation lines.
bool CPreviewPass::ReadLine(CStdioFile& file, std::string& line) {
    if (!file.ReadString(line)) {
        return false;
    }
    if (m_bInAnimation) {
        ++m_model.m_leftOut.m_nAnimationLines;
    }
    return true;
}

// A vertex block outside an animation starts a new vertex list, so face indices refer to the
// latest vertex block. Texture blocks leave the list alone.
void CPreviewPass::Block(CStdioFile& file, std::string_view header, bool texture) {
    if (!texture && !m_bInAnimation) {
        StartVertexList();
        if (!m_bNodeHasVerts) {
            m_bNodeHasVerts = true;
            ++m_model.m_nMeshNodes;
        }
    }
    // The header gives the number of lines that follow; each one is read here, not by Run.
    const int count = BlockLineCount(header);
    for (int i = 0; i < count; ++i) {
        if (!ReadLine(file, m_blockLine)) {
            AfxFormatString1(m_model.m_strFailure, IDS_UNEXPECTED_EOF, m_modelName);
            return;
        }
        if (texture) {
            TextureVertexLine(m_blockLine);
        } else {
            VertexLine(m_blockLine);
        }
    }
}

// The outcome is tallied before the animation test, so animation vertices are counted as in the
// rewriter but never drawn.
void CPreviewPass::VertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    Row after;
    const EVertexLine outcome = m_rules.Vertex(numbers, after);
    Tally(m_model.m_counts, outcome);
    if (m_bInAnimation) {
        return;
    }
    NodeVertex vertex{};
    Row before;
    if (numbers.Get(before)) {
        vertex.m_before = ToPreviewPoint3(before);
        // A vertex that did not move is drawn at its before point.
        vertex.m_after = outcome == EVertexLine::Moved ? ToPreviewPoint3(after) : vertex.m_before;
        vertex.m_bMoved = outcome == EVertexLine::Moved;
        // A point is drawn only if the bounds accept both its before and after points; otherwise
        // it counts as not finite but still takes its slot in the list.
        if (m_model.m_bounds.Add(vertex.m_before) && m_model.m_bounds.Add(vertex.m_after)) {
            vertex.m_bDrawn = true;
            const EPreviewMove move = outcome == EVertexLine::Moved        ? EPreviewMove::Moved
                                      : outcome == EVertexLine::OutsideBox ? EPreviewMove::OutsideBox
                                                                           : EPreviewMove::Untested;
            m_model.m_vertices.Add({vertex.m_before, vertex.m_after, move});
        } else {
            ++m_model.m_leftOut.m_nNotFinite;
        }
    }
    // Past 2,097,152 vertices, later lines get no slot, so faces that use them fall out of range
    // and count as faces without a vertex.
    if (m_nodeVertices.size() < kNodeVertexLimit) {
        m_nodeVertices.push_back(vertex);
    }
}

void CPreviewPass::TextureVertexLine(std::string_view line) {
    CLineNumbers numbers(line);
    Row after;
    const ETextureVertexLine outcome = m_rules.TextureVertex(numbers, m_bitmap, after);
    Tally(m_model.m_counts, outcome);
    // Texture points are drawn only when the group moves texture vertices and the line is not for
    // another bitmap.
    if (m_bInAnimation || !m_rules.MovesTextureVertices() || outcome == ETextureVertexLine::OtherBitmap) {
        return;
    }
    Row before;
    if (!numbers.Get(before)) {
        return;
    }
    // Only the first two numbers, u and v, are drawn.
    const PreviewPoint2 from{before[0], before[1]};
    const PreviewPoint2 to = outcome == ETextureVertexLine::Moved ? PreviewPoint2{after[0], after[1]} : from;
    if (m_model.m_textureBounds.Add(from) && m_model.m_textureBounds.Add(to)) {
        m_model.m_textureVertices.Add(
            {from, to,
             outcome == ETextureVertexLine::Moved ? EPreviewMove::Moved : EPreviewMove::OutsideBox});
    } else {
        ++m_model.m_leftOut.m_nNotFinite;
    }
}

void CPreviewPass::PositionLine(std::string_view line) {
    CLineNumbers numbers(PositionNumbersText(line));
    Row after;
    const EPositionLine outcome = m_rules.Position(numbers, after);
    Tally(m_model.m_counts, outcome);
    Row before;
    if (m_bInAnimation || !numbers.Get(before)) {
        return;
    }
    const CPreviewVertex position{ToPreviewPoint3(before), ToPreviewPoint3(after),
                                  outcome == EPositionLine::Kept ? EPreviewMove::Untested
                                                                 : EPreviewMove::Moved};
    if (m_model.m_bounds.Add(position.m_before) && m_model.m_bounds.Add(position.m_after)) {
        m_model.m_positions.Add(position);
    } else {
        ++m_model.m_leftOut.m_nNotFinite;
    }
}

// Runs for every bitmap line, including those inside animations.
void CPreviewPass::Bitmap(std::string_view line, std::size_t pos) {
    // The source's own name, before substitution, as the rewriter stores it.
    m_bitmap = NextToken(line, pos);
    MakeLower(m_bitmap);
    CountNameReplaced(line);
    // The source name is lowercased before it is compared with the group's stored name.
    if (m_group.m_bHasTBitmap && m_bitmap == m_group.m_strTBitmap) {
        m_model.m_bTBitmapFound = true;
    }
    auto& names = m_model.m_arrBitmaps;
    // Duplicates are checked before the limit, so m_nMoreBitmaps counts only new names past the
    // first twelve.
    if (std::find(names.begin(), names.end(), m_bitmap) != names.end()) {
        return;
    }
    if (names.size() < kBitmapsShown) {
        names.push_back(m_bitmap);
    } else {
        ++m_model.m_nMoreBitmaps;
    }
}

void CPreviewPass::OrdinaryLine(std::string_view line) {
    const std::string_view token = FirstTokenLower(line, m_token);
    if (m_bInAnimation) {
        // Inside an animation only "doneanim" matters; the "doneanim" line itself has already been
        // counted by ReadLine.
        m_bInAnimation = token != "doneanim";
        return;
    }
    if (token == "newanim") {
        m_bInAnimation = true;
        // ReadLine counted this line before the flag was set, so it is counted here.
        ++m_model.m_leftOut.m_nAnimationLines;
        m_nFaceRowsLeft = m_nWeightRowsLeft = 0;
    } else if (token == "node") {
        ++m_model.m_nNodes;
        m_bNodeHasVerts = false;
        StartVertexList();
        m_nFaceRowsLeft = m_nWeightRowsLeft = 0;
    } else if (token == "endnode") {
        m_nFaceRowsLeft = m_nWeightRowsLeft = 0;
    } else if (token == "faces" || token == "weights") {
        std::size_t pos = 0;
        NextToken(line, pos);
        // The count is the number that follows the keyword; "faces 12" means the next 12 ordinary
        // rows are face rows.
        const int count = LeadingInt(line.substr(pos));
        // A new header cancels any rows still expected from the other kind.
        m_nFaceRowsLeft = token == "faces" ? count : 0;
        m_nWeightRowsLeft = token == "weights" ? count : 0;
    } else if (m_nFaceRowsLeft > 0) {
        // The row is used up before it is parsed, so a bad row does not shift the count.
        --m_nFaceRowsLeft;
        FaceRow(line);
    } else if (m_nWeightRowsLeft > 0) {
        --m_nWeightRowsLeft;
        ++m_model.m_leftOut.m_nWeightRows;
    }
}

void CPreviewPass::FaceRow(std::string_view line) {
    int numbers[kFaceRowNumbers];
    const char* next = line.data();
    const char* const end = next + line.size();
    for (int& number : numbers) {
        next = next == nullptr ? nullptr : ParseInt(next, end, number);
        if (next == nullptr) {
            ++m_model.m_leftOut.m_nShortFaceRows;
            return;
        }
    }
    // Each of the three indices must lie in the current list and point at a drawn vertex, or the
    // whole face is skipped.
    for (int i = 0; i < 3; ++i) {
        if (numbers[i] < 0 || static_cast<std::size_t>(numbers[i]) >= m_nodeVertices.size() ||
            !m_nodeVertices[static_cast<std::size_t>(numbers[i])].m_bDrawn) {
            ++m_model.m_leftOut.m_nFacesWithoutVertex;
            return;
        }
    }
    // A triangle gives three edges; AddEdge drops edges already drawn.
    AddEdge(numbers[0], numbers[1]);
    AddEdge(numbers[1], numbers[2]);
    AddEdge(numbers[2], numbers[0]);
}

// Indices arrive already checked as non-negative. Ordering the pair makes (7,3) and (3,7) the same
// key: 3<<32 | 7.
void CPreviewPass::AddEdge(int from, int to) {
    const auto low = static_cast<std::uint64_t>(from < to ? from : to);
    const auto high = static_cast<std::uint64_t>(from < to ? to : from);
    const std::uint64_t key = (low << 32) | high;
    // Below the limit a new key is stored. At the limit keys are only looked up, so new edges are
    // drawn without being stored, and an edge shared by two faces is drawn twice.
    if (m_edgeSet.size() < kEdgeSetLimit) {
        if (!m_edgeSet.insert(key).second) {
            return;
        }
    } else if (m_edgeSet.contains(key)) {
        return;
    }
    const NodeVertex& a = m_nodeVertices[static_cast<std::size_t>(from)];
    const NodeVertex& b = m_nodeVertices[static_cast<std::size_t>(to)];
    // An edge counts as moved when either of its ends moved.
    m_model.m_edges.Add({a.m_before, b.m_before, a.m_after, b.m_after, a.m_bMoved || b.m_bMoved});
}

void CPreviewPass::StartVertexList() {
    m_nodeVertices.clear();
    m_edgeSet.clear();
}

void CPreviewPass::CountNameReplaced(std::string_view line) {
    // m_substituted only receives the rewritten line; just the fact that a name was replaced is
    // counted.
    if (SubstituteModelNameInto(m_substituted, line, m_modelName, m_outputName)) {
        ++m_model.m_counts.m_nNamesReplaced;
    }
}

} // namespace

// The file is opened once and read again for each group.
CPreviewReader::CPreviewReader(const std::string& sourcePath)
    : m_file(sourcePath, CFile::modeRead | CFile::typeText) {}

CPreviewModel CPreviewReader::Read(const CTransformGroup& group, const std::string& modelName,
                                   const std::string& outputName) {
    // Each pass starts at the top of the file.
    m_file.SeekToBegin();
    // m_strBitmap is passed by reference, so the bitmap at the end of one pass is the starting
    // bitmap of the next.
    CPreviewPass pass(group, modelName, outputName, m_strBitmap);
    pass.Run(m_file);
    return std::move(pass.Model());
}
