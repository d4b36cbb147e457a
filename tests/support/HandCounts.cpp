/*
 * Turns counts.txt and CRewriteCounts into the same text form so that rows compare as strings.
 * Each data line is split on whitespace and rejoined with single spaces. A counts object becomes
 * its source name, "s" with the group number, and twelve numbers, each led by a space.
 */
#include "support/HandCounts.h"

#include "support/TestFiles.h"

#include <cstdint>
#include <sstream>

std::vector<std::string> HandCountedRows(const std::filesystem::path& file) {
    std::vector<std::string> rows;
    std::istringstream lines(ReadFileBytes(file));
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and lines starting with # are skipped, but a line of only spaces is kept as
        // an empty row.
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        std::istringstream fields(line);
        std::string row;
        for (std::string field; fields >> field;) {
            row += (row.empty() ? "" : " ") + field;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string CountsFields(const CRewriteCounts& c) {
    std::string fields;
    for (const std::int64_t count :
         {c.m_nVerticesMoved, c.m_nVerticesOutsideBox, c.m_nVerticesUnparsed, c.m_nTextureVerticesMoved,
          c.m_nTextureVerticesOtherBitmap, c.m_nTextureVerticesOutsideBox, c.m_nTextureVerticesUnparsed,
          c.m_nPositionsMoved, c.m_nPositionsPlaced, c.m_nPositionsKept, c.m_nPositionsUnparsed,
          c.m_nNamesReplaced}) {
        fields += ' ' + std::to_string(count);
    }
    return fields;
}

std::string CountsRow(const std::string& sourceName, int group, const CRewriteCounts& counts) {
    return sourceName + " s" + std::to_string(group) + CountsFields(counts);
}
