/*
 * Parses the INI bytes once into a map of sections keyed by lowercase name. Each section holds its
 * keys' offsets and the place where a new key would go. Lookups and edited copies then work from
 * those offsets with no second parse. The object owns the bytes, so the stored offsets stay valid,
 * and WithValue builds a new string without changing the object.
 */
#include "platform/IniText.h"

#include "platform/IniLines.h"
#include "platform/TextUtil.h"

#include <utility>

CIniText::CIniText(std::string bytes) : m_strBytes(std::move(bytes)) {
    const std::string_view text = m_strBytes;
    // The section key lines go to; null inside a section whose name came before (it is never read).
    Section* current = nullptr;
    ForEachIniLine(text, [&](const IniLine& line) {
        if (line.kind == IniLine::Kind::Section) {
            const auto [it, added] = m_sections.try_emplace(ToLower(line.name));
            // For a section name seen again, current becomes null, so the later header and its
            // keys are ignored. Among keys, try_emplace also keeps the first of any duplicates.
            current = added ? &it->second : nullptr;
            if (current != nullptr) {
                // insertAt moves past the header and then past each key line. A new key therefore
                // goes after the section's last key, ahead of any blank or other lines that follow
                // it.
                current->insertAt = line.next;
                current->insertNeedsBreak = !line.hasLineEnd;
            }
        } else if (line.kind == IniLine::Kind::Key && current != nullptr) {
            current->insertAt = line.next;
            current->insertNeedsBreak = !line.hasLineEnd;
            current->keys.try_emplace(ToLower(line.name),
                                      KeyLine{line.begin, line.end,
                                              static_cast<std::size_t>(line.value.data() - text.data()),
                                              line.value.size()});
        }
    });
}

const CIniText::Section* CIniText::FindSection(std::string_view section) const {
    const auto it = m_sections.find(ToLower(section));
    return it == m_sections.end() ? nullptr : &it->second;
}

std::optional<std::string_view> CIniText::Find(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto it = found->keys.find(ToLower(key));
    if (it == found->keys.end()) {
        return std::nullopt;
    }
    return std::string_view(m_strBytes).substr(it->second.valueBegin, it->second.valueSize);
}

std::string CIniText::WithValue(std::string_view section, std::string_view key,
                                std::string_view value) const {
    const std::string_view bytes = m_strBytes;
    std::string keyLine;
    keyLine.append(key).append("=").append(value);
    std::string out;
    out.reserve(bytes.size() + keyLine.size() + section.size() + 8);
    const Section* found = FindSection(section);
    if (found == nullptr) {
        out.append(bytes);
        // A missing section goes at the end. A CR LF is added first when the last line has no LF.
        if (!bytes.empty() && bytes.back() != '\n') {
            out.append("\r\n");
        }
        return out.append("[").append(section).append("]\r\n").append(keyLine).append("\r\n");
    }
    if (const auto it = found->keys.find(ToLower(key)); it != found->keys.end()) {
        // The whole key line is replaced, and its line end is kept. The key is written as the
        // caller spelled it, and the value is written without quotes.
        return out.append(bytes.substr(0, it->second.lineBegin))
            .append(keyLine)
            .append(bytes.substr(it->second.lineEnd));
    }
    out.append(bytes.substr(0, found->insertAt));
    // This break is needed when the insertion point is the end of text with no line end. For
    // "[a]\r\nx=1", insertAt is 8, and "\r\n" goes there before the new key.
    if (found->insertNeedsBreak) {
        out.append("\r\n");
    }
    return out.append(keyLine).append("\r\n").append(bytes.substr(found->insertAt));
}
