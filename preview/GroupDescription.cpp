/*
 * Turns a transform group into legend lines. The vertex chain (scale, rotate, translate) comes
 * first, then the texture chain (tscale, trotate, ttranslate), each followed by its box line when
 * it is not identity. The positions line comes last. Transform sorts each step by the group's
 * identity flag and by an exact identity test.
 */
#include "preview/GroupDescription.h"

#include "preview/PreviewText.h"

namespace {

std::string Values(std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) {
        if (!text.empty()) {
            text += ' ';
        }
        text += ShortNumber(value);
    }
    return text;
}

// One transform of a chain: what is applied goes to applied, what is skipped although written (a value
// within 0.0001 of the identity but not exactly it) to skipped.
void Transform(std::vector<std::string>& applied, std::vector<std::string>& skipped, bool identity,
               bool exact, const std::string& text) {
    // There are three cases. A step that is not identity goes to applied. An identity step that is
    // exactly the identity value writes nothing. An identity step that is not exact, such as scale
    // 1 1 1.00005, goes to skipped.
    if (!identity) {
        applied.push_back(text);
    } else if (!exact) {
        skipped.push_back(text);
    }
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) {
            text += separator;
        }
        text += part;
    }
    return text;
}

std::string Range(const char* axis, double low, double high) {
    return std::string(axis) + ' ' + ShortNumber(low) + " to " + ShortNumber(high);
}

void AddChain(std::vector<std::string>& lines, const char* kind, const std::vector<std::string>& applied,
              const std::vector<std::string>& skipped) {
    // With no applied step the chain reads "the group moves none", even when steps were skipped;
    // applied steps are joined with ", then " in the order they apply.
    lines.push_back(std::string(kind) +
                    (applied.empty() ? ": the group moves none" : ": " + Join(applied, ", then ")));
    if (!skipped.empty()) {
        lines.push_back("  skipped, within 0.0001 of the identity: " + Join(skipped, ", "));
    }
}

} // namespace

std::vector<std::string> DescribeGroup(const CTransformGroup& g) {
    std::vector<std::string> lines;
    std::vector<std::string> applied;
    std::vector<std::string> skipped;
    // The order of these three calls sets the order in the line: scale, then rotate, then
    // translate.
    Transform(applied, skipped, g.m_bScaleIdentity,
              g.GetScale(0) == 1 && g.GetScale(1) == 1 && g.GetScale(2) == 1,
              "scale " + Values({g.GetScale(0), g.GetScale(1), g.GetScale(2)}));
    Transform(applied, skipped, g.m_bRotateIdentity,
              g.GetRotate(0) == 0 && g.GetRotate(1) == 0 && g.GetRotate(2) == 0,
              "rotate " + Values({g.GetRotate(0), g.GetRotate(1), g.GetRotate(2)}));
    Transform(applied, skipped, g.m_bTranslateIdentity,
              g.GetTranslate(0) == 0 && g.GetTranslate(1) == 0 && g.GetTranslate(2) == 0,
              "translate " + Values({g.GetTranslate(0), g.GetTranslate(1), g.GetTranslate(2)}));
    AddChain(lines, "Vertices", applied, skipped);
    if (!g.AreVertexTransformsIdentity()) {
        // Box bounds come from column 0 of the minimum and maximum matrices, with rows 0 to 2
        // giving x, y and z.
        lines.push_back("Box: " + Range("x", g.m_mMinimum.GetAt(0, 0), g.m_mMaximum.GetAt(0, 0)) + ", " +
                        Range("y", g.m_mMinimum.GetAt(1, 0), g.m_mMaximum.GetAt(1, 0)) + ", " +
                        Range("z", g.m_mMinimum.GetAt(2, 0), g.m_mMaximum.GetAt(2, 0)));
    }

    applied.clear();
    skipped.clear();
    Transform(applied, skipped, g.m_bTScaleIdentity, g.GetTScale(0) == 1 && g.GetTScale(1) == 1,
              "tscale " + Values({g.GetTScale(0), g.GetTScale(1)}));
    // trotate tests and shows only component 2; tscale and ttranslate use components 0 and 1.
    Transform(applied, skipped, g.m_bTRotateIdentity, g.GetTRotate(2) == 0,
              "trotate " + Values({g.GetTRotate(2)}));
    Transform(applied, skipped, g.m_bTTranslateIdentity, g.GetTTranslate(0) == 0 && g.GetTTranslate(1) == 0,
              "ttranslate " + Values({g.GetTTranslate(0), g.GetTTranslate(1)}));
    AddChain(lines, "Texture vertices", applied, skipped);
    if (!g.AreTextureTransformsIdentity()) {
        lines.push_back("Texture box: " + Range("u", g.m_mTMinimum.GetAt(0, 0), g.m_mTMaximum.GetAt(0, 0)) +
                        ", " + Range("v", g.m_mTMinimum.GetAt(1, 0), g.m_mTMaximum.GetAt(1, 0)) + ", w 0");
        // A texture box line is followed by the bitmap it is limited to, or by "under every
        // bitmap" when m_bHasTBitmap is false.
        lines.push_back(g.m_bHasTBitmap ? "  only under bitmap " + g.m_strTBitmap : "  under every bitmap");
    }

    // There are three position cases. A set position places every node there. An unset position
    // with identity vertex transforms is only rewritten. Otherwise positions move with the vertex
    // chain, without the box test.
    if (!g.m_bPositionUnset) {
        lines.push_back("Positions: every node placed at " +
                        Values({g.GetPosition(0), g.GetPosition(1), g.GetPosition(2)}));
    } else if (g.AreVertexTransformsIdentity()) {
        lines.push_back("Positions: rewritten, not moved");
    } else {
        lines.push_back("Positions: moved as vertices are, without the box");
    }
    return lines;
}
