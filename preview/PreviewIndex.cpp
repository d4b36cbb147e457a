/*
 * Builds the whole preview page as one HTML string: a heading with totals, a table with one row
 * per entry, and one section per entry with its counts, failure and picture. Rows and sections
 * share 1-based anchors, so a row's number links to its section. Text from entries or info goes
 * through XmlText; Cell and the fixed markup escape nothing themselves.
 */
#include "preview/PreviewIndex.h"

#include "platform/SplitPath.h"
#include "preview/PreviewText.h"

namespace {

// Passed to XmlText with source and output texts.
constexpr std::size_t kNameChars = 80;

// Class n right-aligns the count cells, and class fail marks failure cells and paragraphs;
// TableRow and Section rely on these class names.
const char* const kStyle =
    R"(body{font-family:"DejaVu Sans",Verdana,sans-serif;font-size:14px;margin:16px;color:#222;background:#fff}
h1{font-size:20px}h2{font-size:16px;margin:24px 0 6px}
table{border-collapse:collapse;font-size:12px}th,td{border:1px solid #ccc;padding:2px 6px}
th{background:#eee}td.n{text-align:right}td.fail{color:#b30000}
p.fail{color:#b30000;font-weight:bold}img{display:block;max-width:100%;border:1px solid #ccc}
)";

// Takes text that is already escaped; nothing here escapes it.
std::string Cell(const std::string& escaped, const char* cssClass = nullptr) {
    return cssClass == nullptr ? "<td>" + escaped + "</td>"
                               : "<td class=\"" + std::string(cssClass) + "\">" + escaped + "</td>";
}

// A path's file name, the whole path shown when the pointer rests on it.
std::string NameCell(const std::string& path) {
    return "<td title=\"" + XmlText(path, kNameChars) + "\">" + XmlText(FileNameOf(path), kNameChars) +
           "</td>";
}

// 1-based so the anchor matches the number shown: index 0 gives "e1".
std::string Anchor(std::size_t index) {
    return "e" + std::to_string(index + 1);
}

std::string GroupName(const CPreviewEntry& entry) {
    // A source that fails before any group has m_nGroup -1 and gets an empty group cell; group 3
    // gives "s3".
    return entry.m_nGroup < 0 ? std::string() : "s" + std::to_string(entry.m_nGroup);
}

void TableRow(std::string& html, std::size_t index, const CPreviewEntry& entry) {
    const CRewriteCounts& c = entry.m_counts;
    html += "<tr>" + Cell("<a href=\"#" + Anchor(index) + "\">" + std::to_string(index + 1) + "</a>") +
            NameCell(entry.m_strSource) + Cell(GroupName(entry)) + NameCell(entry.m_strOutput);
    // Twelve counts, in the order of the second header row: 3 vertex columns, 4 texture-vertex
    // columns, 4 position columns and the name column.
    for (const std::int64_t count :
         {c.m_nVerticesMoved, c.m_nVerticesOutsideBox, c.m_nVerticesUnparsed, c.m_nTextureVerticesMoved,
          c.m_nTextureVerticesOtherBitmap, c.m_nTextureVerticesOutsideBox, c.m_nTextureVerticesUnparsed,
          c.m_nPositionsMoved, c.m_nPositionsPlaced, c.m_nPositionsKept, c.m_nPositionsUnparsed,
          c.m_nNamesReplaced}) {
        // Without a picture the count cells stay empty instead of showing zeros.
        html += Cell(entry.m_strPicture.empty() ? std::string() : CountText(count), "n");
    }
    html += Cell(XmlText(entry.m_strFailure), "fail") + "</tr>\n";
}

std::string CountsLine(const CRewriteCounts& c) {
    return "Vertex lines: " + CountText(c.m_nVerticesMoved) + " moved, " +
           CountText(c.m_nVerticesOutsideBox) + " outside the box, " + CountText(c.m_nVerticesUnparsed) +
           " copied unparsed. Texture-vertex lines: " + CountText(c.m_nTextureVerticesMoved) + " moved, " +
           CountText(c.m_nTextureVerticesOtherBitmap) + " skipped under another bitmap, " +
           CountText(c.m_nTextureVerticesOutsideBox) + " outside the texture box, " +
           CountText(c.m_nTextureVerticesUnparsed) +
           " copied unparsed. Position lines: " + CountText(c.m_nPositionsMoved) + " moved, " +
           CountText(c.m_nPositionsPlaced) + " placed, " + CountText(c.m_nPositionsKept) +
           " rewritten, not moved, " + CountText(c.m_nPositionsUnparsed) +
           " copied unparsed. Model name replaced in " + CountText(c.m_nNamesReplaced) + " lines.";
}

void Section(std::string& html, std::size_t index, const CPreviewEntry& entry) {
    // The heading names the output and group only for an entry with a group; a source that fails
    // first shows just its number and path.
    html += "<section id=\"" + Anchor(index) + "\">\n<h2>" + std::to_string(index + 1) + ". " +
            XmlText(entry.m_strSource, kNameChars);
    if (entry.m_nGroup >= 0) {
        html += " \xE2\x86\x92 " + XmlText(entry.m_strOutput, kNameChars) + " (" + GroupName(entry) + ")";
    }
    html += "</h2>\n";
    // Failure and picture are independent: an entry may show both, either or neither.
    if (!entry.m_strFailure.empty()) {
        html += "<p class=\"fail\">The run fails this file here: " + XmlText(entry.m_strFailure) + "</p>\n";
    }
    if (!entry.m_strPicture.empty()) {
        html += "<p>" + CountsLine(entry.m_counts) + "</p>\n";
        // Loaded as they scroll into view: a large run has hundreds of pictures.
        html += "<img loading=\"lazy\" src=\"" + XmlText(entry.m_strPicture) + "\" alt=\"Preview of " +
                XmlText(entry.m_strSource, kNameChars) + " with group " + GroupName(entry) + "\">\n";
    }
    html += "</section>\n";
}

} // namespace

std::string RenderPreviewIndex(std::span<const CPreviewEntry> entries, const CPreviewIndexInfo& info) {
    // A first pass counts entries with a picture and entries with a failure for the summary; one
    // entry can count in both.
    std::size_t pictures = 0;
    std::size_t failures = 0;
    for (const CPreviewEntry& entry : entries) {
        pictures += entry.m_strPicture.empty() ? 0 : 1;
        failures += entry.m_strFailure.empty() ? 0 : 1;
    }
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Tarvolin preview</title>\n<style>\n";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<h1>Tarvolin preview</h1>\n<p>Transformation file: " +
            XmlText(info.m_strTransformFile) + "<br>Destination: " +
            (info.m_strDestDir.empty() ? std::string("none given") : XmlText(info.m_strDestDir)) + "<br>" +
            CountText(info.m_nSources) + " source files, " + CountText(static_cast<std::int64_t>(pictures)) +
            " pictures, " + CountText(static_cast<std::int64_t>(failures)) +
            " files the run would fail. Nothing was written but this folder.</p>\n";
    html += "<p>Each picture shows every mesh node's vertices in the node's own coordinates, which the "
            "group's box tests: grey before, orange after, purple where a vertex lies inside the box. "
            "Squares are node positions; a dashed line is a position's move.</p>\n";
    html +=
        "<table>\n<tr><th rowspan=\"2\">#</th><th rowspan=\"2\">Source</th><th rowspan=\"2\">Group</th>"
        "<th rowspan=\"2\">Output</th><th colspan=\"3\">Vertex lines</th><th colspan=\"4\">Texture-vertex "
        "lines</th><th colspan=\"4\">Position lines</th><th rowspan=\"2\">Name replaced</th>"
        "<th rowspan=\"2\">The run fails it</th></tr>\n"
        "<tr><th>moved</th><th>outside the box</th><th>unparsed</th><th>moved</th><th>other bitmap</th>"
        "<th>outside the box</th><th>unparsed</th><th>moved</th><th>placed</th><th>not moved</th>"
        "<th>unparsed</th></tr>\n";
    // The table comes first, then the sections, both in the entries' order, so index i means the
    // same entry in each.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TableRow(html, i, entries[i]);
    }
    html += "</table>\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Section(html, i, entries[i]);
    }
    html += "</body>\n</html>\n";
    return html;
}
