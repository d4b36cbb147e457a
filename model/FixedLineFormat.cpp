/*
 * Splits a string-table format at its "%.7f" conversions into four literal pieces, so that filling
 * a line is only copying: piece, number, piece, number, piece, number, piece, then CR LF. Format
 * grows the caller's buffer to MaxLength and writes through FormatTo.
 */
#include "model/FixedLineFormat.h"

#include "platform/FormatFixed7.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstring>

CFixedLineFormat::CFixedLineFormat(UINT id) {
    constexpr std::string_view conversion = "%.7f";
    const std::string format = LoadResourceString(id);
    std::size_t start = 0;
    // For "    %.7f %.7f %.7f" the pieces are "    ", " ", " " and "". With fewer conversions,
    // find gives npos, which is clamped to the size, so the remaining pieces are empty.
    for (std::size_t i = 0; i + 1 < m_pieces.size(); ++i) {
        const auto found = std::min(format.find(conversion, start), format.size());
        m_pieces[i] = format.substr(start, found - start);
        start = std::min(found + conversion.size(), format.size());
    }
    m_pieces.back() = format.substr(start);
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        m_lengths[i] = m_pieces[i].size();
        // Padded, so that a short piece is copied in one eight-byte move.
        m_pieces[i].resize(std::max<std::size_t>(8, m_lengths[i]), '\0');
    }
    // The format's text, three numbers of kFixed7BufferSize each, CR LF, and 8 bytes of slack for
    // the last padded copy.
    m_nMaxLength = format.size() + 3 * kFixed7BufferSize + 2 + 8;
}

std::string_view CFixedLineFormat::Format(double x, double y, double z, std::string& buffer) const {
    if (buffer.size() < m_nMaxLength) {
        buffer.resize(m_nMaxLength);
    }
    const char* end = FormatTo(buffer.data(), x, y, z);
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

char* CFixedLineFormat::CopyPiece(char* out, std::size_t i) const {
    if (m_pieces[i].size() == 8) {
        std::memcpy(out, m_pieces[i].data(), 8);
    } else {
        std::memcpy(out, m_pieces[i].data(), m_lengths[i]);
    }
    return out + m_lengths[i];
}

char* CFixedLineFormat::FormatTo(char* out, double x, double y, double z) const {
    const double values[3] = {x, y, z};
    for (std::size_t i = 0; i < 3; ++i) {
        out = CopyPiece(out, i);
        out = FormatFixed7(out, values[i]);
    }
    out = CopyPiece(out, 3);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}
