/*
 * Writes run records as JSON. Add formats each record into one growing string, and Commit wraps
 * that string in the document header with the cancelled flag and writes it into the file Create
 * made. Strings are escaped by hand, and bytes that are not valid UTF-8 become U+FFFD, so the
 * output is always valid JSON text.
 */
#include "cli/RunReport.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence that starts at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // low and high bound only the second byte. They exclude overlong forms (E0, F0), surrogates
    // (ED) and code points above U+10FFFF (F4). Later bytes may be any continuation byte from 80
    // to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads from 80 to C1 (continuation bytes and overlong two-byte leads) and from F5 to FF fall
    // to the else branch and give 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so no byte past the end is read. A lone E2 at the end of the text
    // gives 0.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string: quotes and backslashes escaped, control characters as \n, \t, ... or \u00XX, UTF-8 as
// it is, and each byte that belongs to no UTF-8 character as U+FFFD (\ufffd).
void AppendString(std::string& json, std::string_view text) {
    json += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                json += "\\ufffd";
                ++i;
            } else {
                json.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\b':
            json += "\\b";
            break;
        case '\f':
            json += "\\f";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                json += escaped;
            } else {
                json += static_cast<char>(c);
            }
        }
        ++i;
    }
    json += '"';
}

void AppendKey(std::string& json, const char* key) {
    json += '"';
    json += key;
    json += "\": ";
}

// Writes "key": {"name": n, ...} in the given order. The separator is empty before the first pair,
// so no comma leads.
void AppendCounts(std::string& json, const char* key,
                  std::initializer_list<std::pair<const char*, std::int64_t>> counts) {
    AppendKey(json, key);
    json += '{';
    const char* separator = "";
    for (const auto& [name, count] : counts) {
        json += separator;
        AppendKey(json, name);
        json += std::to_string(count);
        separator = ", ";
    }
    json += '}';
}

const char* StatusName(COutputRecord::EStatus status) {
    switch (status) {
    case COutputRecord::EStatus::Written:
        return "written";
    case COutputRecord::EStatus::Failed:
        return "failed";
    case COutputRecord::EStatus::Skipped:
        return "skipped";
    }
    return "";
}

// One record on one line.
void AppendRecord(std::string& json, const COutputRecord& record) {
    json += "{\"source\": ";
    AppendString(json, record.m_strSource);
    json += ", \"section\": ";
    // A negative m_nGroup stands for no group, and then the section and the output are null.
    // Otherwise group 3 is written as "s3".
    if (record.m_nGroup >= 0) {
        AppendString(json, "s" + std::to_string(record.m_nGroup));
        json += ", \"output\": ";
        AppendString(json, record.m_strOutputPath);
    } else {
        json += "null, \"output\": null";
    }
    json += ", \"status\": \"";
    json += StatusName(record.m_status);
    json += "\", \"reason\": ";
    // Only written records carry counts and a null reason. Failed and skipped records carry their
    // reason and null counts.
    if (record.m_status == COutputRecord::EStatus::Written) {
        json += "null, \"counts\": {";
        const CRewriteCounts& c = record.m_counts;
        AppendCounts(json, "vertices",
                     {{"moved", c.m_nVerticesMoved},
                      {"outside_box", c.m_nVerticesOutsideBox},
                      {"unparsed", c.m_nVerticesUnparsed}});
        json += ", ";
        AppendCounts(json, "texture_vertices",
                     {{"moved", c.m_nTextureVerticesMoved},
                      {"other_bitmap", c.m_nTextureVerticesOtherBitmap},
                      {"outside_box", c.m_nTextureVerticesOutsideBox},
                      {"unparsed", c.m_nTextureVerticesUnparsed}});
        json += ", ";
        AppendCounts(json, "positions",
                     {{"moved", c.m_nPositionsMoved},
                      {"placed", c.m_nPositionsPlaced},
                      {"not_moved", c.m_nPositionsKept},
                      {"unparsed", c.m_nPositionsUnparsed}});
        json += ", \"names_replaced\": " + std::to_string(c.m_nNamesReplaced) + "}}";
    } else {
        AppendString(json, record.m_strReason);
        json += ", \"counts\": null}";
    }
}

// With no records the array closes as "records": []. Otherwise its closing bracket goes on a line
// of its own.
std::string Document(const std::string& records, bool cancelled) {
    return std::string("{\n  \"format\": \"tarvolin-batch report 1\",\n  \"cancelled\": ") +
           (cancelled ? "true" : "false") + ",\n  \"records\": [" + records +
           (records.empty() ? "" : "\n  ") + "]\n}\n";
}

} // namespace

bool CRunReport::Create(std::span<const FileIdentity> protectedFiles) {
    return m_file.Create(m_strPath, protectedFiles);
}

void CRunReport::Add(const COutputRecord& record) {
    // Each record opens its own line indented four spaces, after a comma when it is not the first.
    m_strRecords += m_strRecords.empty() ? "\n    " : ",\n    ";
    AppendRecord(m_strRecords, record);
}

void CRunReport::Commit(bool cancelled) {
    m_file.WriteString(Document(m_strRecords, cancelled));
    m_file.Close();
}
