// CFixedLineFormat: a string-table line format made of literal text and three "%.7f" conversions,
// split once into its literal pieces, so that filling it for each model line parses no format.
#pragma once

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class CFixedLineFormat {
public:
    // The format of string resource id, e.g. 111 "    %.7f %.7f %.7f".
    explicit CFixedLineFormat(UINT id);

    // The line for x, y and z, ended by CR LF, written into buffer (grown when too small); returns it.
    std::string_view Format(double x, double y, double z, std::string& buffer) const;
    // The same at out, which has MaxLength() bytes of room; returns the end.
    char* FormatTo(char* out, double x, double y, double z) const;
    std::size_t MaxLength() const { return m_nMaxLength; }

private:
    char* CopyPiece(char* out, std::size_t i) const;

    std::array<std::string, 4> m_pieces;
    std::array<std::size_t, 4> m_lengths{};
    std::size_t m_nMaxLength = 0;
};
