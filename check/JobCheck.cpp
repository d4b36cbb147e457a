// The transformation file's side of CJobCheck: sections, keys and values.
#include "check/JobCheck.h"

#include "check/NearestName.h"
#include "platform/IniLines.h"
#include "platform/NumberText.h"
#include "platform/PrivateProfile.h"
#include "platform/TextUtil.h"
#include "transformfile/Profile.h"
#include "transformfile/TransformFileKeys.h"
#include "transformfile/TransformTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>

namespace {

// The keys a Global section may hold; CheckSectionKeys takes them as a section's own keys, or in a
// group section as keys that belong elsewhere.
constexpr std::array<std::string_view, 5> kGlobalKeys = {kSourceDirKey, kDestDirKey, kTransformCountKey,
                                                         kLogFileNameKey, kLogLevelKey};
// The keys of a group in the order a load reads them.
constexpr std::array<std::string_view, kNumberKeys.size() + 4> kGroupKeys = [] {
    // Match and substitute come first, the number keys fill slots from 2 on, then tbitmap and
    // position: with N number keys they sit at N+2 and N+3.
    std::array<std::string_view, kNumberKeys.size() + 4> keys{kMatchKey, kSubstituteKey};
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
        keys[2 + i] = kNumberKeys[i].key;
    }
    keys[kNumberKeys.size() + 2] = kTBitmapKey;
    keys[kNumberKeys.size() + 3] = kPositionKey.key;
    return keys;
}();

// The transforms a group skips when they are within 0.0001 of the identity.
struct SkippableTransform {
    std::string_view key;
    bool CTransformGroup::*identityFlag;
    double identity;
    // How many of the numbers the transform uses.
    int count;
};
// identity is the value each used number must equal exactly; count limits the comparison, so
// tscale checks two numbers and trotate one.
constexpr SkippableTransform kSkippable[] = {
    {"scale", &CTransformGroup::m_bScaleIdentity, 1.0, 3},
    {"rotate", &CTransformGroup::m_bRotateIdentity, 0.0, 3},
    {"translate", &CTransformGroup::m_bTranslateIdentity, 0.0, 3},
    {"tscale", &CTransformGroup::m_bTScaleIdentity, 1.0, 2},
    {"trotate", &CTransformGroup::m_bTRotateIdentity, 0.0, 1},
    {"ttranslate", &CTransformGroup::m_bTTranslateIdentity, 0.0, 2},
};

bool IsComment(std::string_view text) {
    // Only the first character decides; an empty text is not a comment.
    return !text.empty() && (text.front() == ';' || text.front() == '#');
}

bool IsKnown(std::string_view key, std::span<const std::string_view> known) {
    // Case is ignored on both sides, so a key written in any mix of cases is still known.
    return std::any_of(known.begin(), known.end(),
                       [&](std::string_view name) { return ToLower(name) == ToLower(key); });
}

// The group a section stands for: "s" and a number written as "s%d" writes it, else none.
std::optional<int> GroupIndex(std::string_view name) {
    // Only the canonical spelling passes: S12 gives 12 and s0 gives 0, while s, s07, s1x and s-1
    // give none, as does a number too large for int.
    if (name.size() < 2 || AsciiLower(name.front()) != 's' || (name[1] == '0' && name.size() > 2)) {
        return std::nullopt;
    }
    int index = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index < 0) {
        return std::nullopt;
    }
    return index;
}

std::string Quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

std::string CountOfNumbers(int count) {
    // 1 gives 1 number, 3 gives 3 numbers.
    return std::to_string(count) + (count == 1 ? " number" : " numbers");
}

std::string GroupRange(int first, int last) {
    return first == last ? "s" + std::to_string(first)
                         : "s" + std::to_string(first) + " to s" + std::to_string(last);
}

// The bytes a load reads; nothing when the file cannot be read, as a load then reads nothing either.
std::string ReadFileText(const std::string& path) {
    std::string bytes;
    // Any result other than a full read yields empty text, so the split finds no sections and no
    // orphans.
    if (ReadWholeFile(path, bytes) != ReadResult::read) {
        bytes.clear();
    }
    return bytes;
}

} // namespace

// One section as written, repeats included; name keeps its case and line is the header's.
struct CJobCheck::Section {
    std::string name;
    int line = 0;
    // Lowercased key -> its lines, in order.
    std::map<std::string, std::vector<int>> keys;
    // Key names as first written, in the order of their first lines.
    std::vector<std::pair<std::string, int>> firstKeys;
    // Lines that are neither blank, a comment, a section nor a key.
    std::vector<int> otherLines;
};

std::vector<CJobCheck::Section> CJobCheck::SplitSections(std::string_view text,
                                                         std::vector<std::pair<std::string, int>>& orphans) {
    std::vector<Section> sections;
    // A header opens a new Section; a key goes to the latest section, or to orphans before any
    // header; any other nonblank, non-comment line after the first header is kept as a line
    // without '='.
    ForEachIniLine(text, [&](const IniLine& line) {
        if (line.kind == IniLine::Kind::Section) {
            sections.push_back(Section{std::string(line.name), line.number, {}, {}, {}});
            return;
        }
        // A key whose name starts with ';' or '#' is a comment line holding '=' and is recorded
        // nowhere.
        if (line.kind == IniLine::Kind::Key && !IsComment(line.name)) {
            if (sections.empty()) {
                orphans.emplace_back(std::string(line.name), line.number);
                return;
            }
            std::vector<int>& lines = sections.back().keys[ToLower(line.name)];
            if (lines.empty()) {
                sections.back().firstKeys.emplace_back(std::string(line.name), line.number);
            }
            lines.push_back(line.number);
            return;
        }
        // The line's raw text, left blanks removed, decides whether an Other line is blank or a
        // comment.
        const std::string_view trimmed = TrimLeftBlanks(text.substr(line.begin, line.end - line.begin));
        if (line.kind == IniLine::Kind::Other && !sections.empty() && !trimmed.empty() &&
            !IsComment(trimmed)) {
            sections.back().otherLines.push_back(line.number);
        }
    });
    return sections;
}

// A load reports a rejected group in a message box; here the findings say it, with every other value.
CJobCheck::CJobCheck(std::string path)
    : m_strPath(std::move(path)), m_silence([](const std::string&, UINT) { return IDOK; }) {}

CJobCheck::~CJobCheck() = default;

void CJobCheck::Add(int line, std::string section, std::string key, std::string text) {
    // A line of 0 or less means the finding has no line of its own.
    m_findings.push_back(CJobFinding{line, std::move(section), std::move(key), std::move(text)});
}

std::vector<CJobFinding> CJobCheck::GetFindings() const {
    std::vector<CJobFinding> sorted = m_findings;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CJobFinding& a, const CJobFinding& b) {
        const auto rank = [](int line) { return line > 0 ? line : std::numeric_limits<int>::max(); };
        return rank(a.m_nLine) < rank(b.m_nLine);
    });
    return sorted;
}

int CJobCheck::LineOf(const Group& group, std::string_view key) const {
    // The key's first line in the group's section, or the header's line when the key is not
    // written, so a finding on a defaulted key still points at its section.
    const auto it = group.keyLines.find(ToLower(key));
    return it != group.keyLines.end() ? it->second : group.sectionLine;
}

int CJobCheck::ReadWholeNumber(CProfile& profile, std::string_view key, int defaultValue) {
    // Only a key written in the first Global section is read and checked; an absent key yields
    // defaultValue with no finding.
    const auto line = m_globalKeys.find(ToLower(key));
    if (line == m_globalKeys.end()) {
        return defaultValue;
    }
    const std::string value = profile.GetString(key, "");
    int number = 0;
    const char* end = ParseInt(value.data(), value.data() + value.size(), number);
    // A value ParseInt cannot read counts as 0, as the finding then states.
    if (end == nullptr) {
        number = 0;
    }
    // Trailing text that is not whitespace also gives a finding, which names the number taken
    // before it.
    if (end == nullptr ||
        std::any_of(end, value.data() + value.size(), [](char c) { return !IsCSpace(c); })) {
        Add(line->second, m_strGlobalSection, std::string(key),
            Quoted(value) + " is not a whole number: read as " + std::to_string(number));
    }
    return number;
}

// Splits the raw text to find lines, repeats and strays, reads the values through CProfile, then
// checks each group from s0 up to the clamped count.
void CJobCheck::CheckTransformFile() {
    std::vector<std::pair<std::string, int>> orphans;
    const std::vector<Section> sections = SplitSections(ReadFileText(m_strPath), orphans);
    for (const auto& [key, line] : orphans) {
        Add(line, "", key, "stands before the first section: never read");
    }

    // The first section of each name is the one a load reads.
    std::map<std::string, const Section*> firstOf;
    // try_emplace keeps the first section of each lowercased name, so s1 and S1 are one name and
    // the later is a repeat.
    for (const Section& section : sections) {
        firstOf.try_emplace(ToLower(section.name), &section);
    }
    const Section* global = firstOf.contains("global") ? firstOf["global"] : nullptr;
    if (global != nullptr) {
        m_strGlobalSection = global->name;
        // Each lowercased key of that first Global maps to its first line, for ReadWholeNumber and
        // the nTransforms findings.
        for (const auto& [key, lines] : global->keys) {
            m_globalKeys[key] = lines.front();
        }
    }

    CProfile profile(m_strPath);
    const CProfileReadScope readOnce(profile.GetFileName());
    profile.SetSection(kGlobalSection);
    m_strDestDir = profile.GetString(kDestDirKey, "");
    m_strLogFileName = profile.GetString(kLogFileNameKey, "");
    const int requested = ReadWholeNumber(profile, kTransformCountKey, 0);
    // The log level is read only for its finding; its value is unused.
    ReadWholeNumber(profile, kLogLevelKey, 1);
    // -3 reads no group and a count above MAXTEMPLATES reads MAXTEMPLATES; only the high case is
    // reported.
    const int count = std::clamp(requested, 0, MAXTEMPLATES);
    // Without an nTransforms key the line is 0, so these findings sort last.
    const int countLine = m_globalKeys.contains("ntransforms") ? m_globalKeys["ntransforms"] : 0;
    if (requested > MAXTEMPLATES) {
        Add(countLine, m_strGlobalSection, std::string(kTransformCountKey),
            std::to_string(requested) + " is above " + std::to_string(MAXTEMPLATES) + ": only " +
                GroupRange(0, MAXTEMPLATES - 1) + " are read");
    }

    // The names NearestName may suggest; the views point into groupNames, which is complete and
    // unchanged once they are taken.
    std::vector<std::string_view> sectionNames = {kGlobalSection};
    std::vector<std::string> groupNames;
    for (int i = 0; i < count; ++i) {
        groupNames.push_back("s" + std::to_string(i));
    }
    sectionNames.insert(sectionNames.end(), groupNames.begin(), groupNames.end());

    std::map<int, const Section*> groupSections;
    // Tests run in order: repeat of a known name, unknown name, group beyond the count; only a
    // section passing all three has its keys checked, so a second s5 is reported as a repeat, not
    // as out of range.
    for (const Section& section : sections) {
        const std::string lowered = ToLower(section.name);
        const std::optional<int> index = GroupIndex(section.name);
        const bool known = lowered == "global" || index.has_value();
        if (known && firstOf[lowered] != &section) {
            Add(section.line, section.name, "",
                "repeats the section of line " + std::to_string(firstOf[lowered]->line) + ": never read");
            continue;
        }
        if (!known) {
            const auto nearest = NearestName(section.name, sectionNames);
            Add(section.line, section.name, "",
                "unknown section: never read" +
                    (nearest ? " (did you mean " + std::string(*nearest) + "?)" : std::string()));
            continue;
        }
        if (index && *index >= count) {
            Add(section.line, section.name, "",
                count > 0 ? "never read: only " + GroupRange(0, count - 1) + " are read"
                          : "never read: nTransforms reads no group");
            continue;
        }
        const bool isGlobal = !index.has_value();
        if (index) {
            groupSections[*index] = &section;
        }
        CheckSectionKeys(section, isGlobal);
    }

    // Runs of missing groups become one finding: with count 5 and only s0 and s3, s1 to s2 and
    // then s4 are reported, and i jumps to each run's end.
    for (int i = 0; i < count; ++i) {
        const auto found = groupSections.find(i);
        if (found == groupSections.end()) {
            int last = i;
            while (last + 1 < count && !groupSections.contains(last + 1)) {
                ++last;
            }
            Add(countLine, m_strGlobalSection, std::string(kTransformCountKey),
                i == last ? GroupRange(i, last) + " has no section: it selects nothing"
                          : GroupRange(i, last) + " have no section: they select nothing");
            i = last;
            continue;
        }
        Group group;
        group.index = i;
        group.section = found->second->name;
        group.sectionLine = found->second->line;
        // Each key's first line under its lowercased name, for LineOf.
        for (const auto& [key, line] : found->second->firstKeys) {
            group.keyLines[ToLower(key)] = line;
        }
        CheckGroup(profile, group);
        m_groups.push_back(std::move(group));
    }
}

void CJobCheck::CheckSectionKeys(const Section& section, bool isGlobal) {
    // Own keys are the ones this kind of section reads; the other list tells a misplaced key from
    // an unknown one.
    const std::span<const std::string_view> ownKeys = isGlobal
                                                          ? std::span<const std::string_view>(kGlobalKeys)
                                                          : std::span<const std::string_view>(kGroupKeys);
    const std::span<const std::string_view> otherKeys = isGlobal
                                                            ? std::span<const std::string_view>(kGroupKeys)
                                                            : std::span<const std::string_view>(kGlobalKeys);
    for (const auto& [key, line] : section.firstKeys) {
        const std::vector<int>& lines = section.keys.at(ToLower(key));
        // Every occurrence after the first is a repeat, pointing back at the first line.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            Add(lines[i], section.name, key,
                "repeats the key of line " + std::to_string(lines.front()) + ": never read");
        }
        // A known key needs no more; a misplaced one gets no suggestion, an unknown one the
        // nearest own key when NearestName finds one.
        if (IsKnown(key, ownKeys)) {
            continue;
        }
        if (IsKnown(key, otherKeys)) {
            Add(line, section.name, key,
                isGlobal ? "never read: it belongs in a group section" : "never read: it belongs in Global");
            continue;
        }
        const auto nearest = NearestName(key, ownKeys);
        Add(line, section.name, key,
            "unknown key: never read" +
                (nearest ? " (did you mean " + std::string(*nearest) + "?)" : std::string()));
    }
    for (const int line : section.otherLines) {
        Add(line, section.name, "", "no '=' in this line: never read");
    }
}

void CJobCheck::CheckGroup(CProfile& profile, Group& group) {
    // The profile reads the group by its canonical name, s followed by the index.
    const std::string section = "s" + std::to_string(group.index);
    profile.SetSection(section);
    const std::string match = profile.GetString(kMatchKey, "");
    group.group.SetSubstitute(profile.GetString(kSubstituteKey, "*"));

    // Every number key is read, also after a bad one, so that each bad value is reported.
    CTransformGroup built;
    std::map<std::string_view, std::array<double, 3>> numbers;
    const auto readKey = [&](const NumberKey& key) {
        const std::string value = profile.GetString(key.key, key.defaultValue);
        std::array<double, 3>& read = numbers[key.key];
        // A bad value rejects the group and skips ApplyNumbers for that key only; later keys are
        // still read, so each bad value gets its own finding.
        if (!ReadNumbers(value, key, read)) {
            group.rejected = true;
            Add(LineOf(group, key.key), group.section, std::string(key.key),
                Quoted(value) + " is not " + CountOfNumbers(key.count) + ": the group is ignored");
            return;
        }
        ApplyNumbers(built, key, read);
    };
    for (const NumberKey& key : kNumberKeys) {
        readKey(key);
    }
    const std::string bitmap = profile.GetString(kTBitmapKey, "");
    readKey(kPositionKey);
    // A rejected group's match is emptied so it selects nothing, and no further check runs on it.
    group.group.SetMatch(group.rejected ? "" : match);
    if (group.rejected) {
        return;
    }

    if (match.empty()) {
        Add(LineOf(group, kMatchKey), group.section, std::string(kMatchKey),
            group.keyLines.contains("match") ? "is empty: the group selects nothing"
                                             : "is missing: the group selects nothing");
    }
    // Only a flagged transform whose used values differ from the identity is reported: with the
    // flag set, scale 1 1 1 gives no finding while scale 1.00005 1 1 does.
    for (const SkippableTransform& transform : kSkippable) {
        const std::array<double, 3>& value = numbers[transform.key];
        const bool exact = std::all_of(value.begin(), value.begin() + transform.count,
                                       [&](double v) { return v == transform.identity; });
        if (built.*transform.identityFlag && !exact) {
            Add(LineOf(group, transform.key), group.section, std::string(transform.key),
                "is skipped: within 0.0001 of the identity");
        }
    }
    const auto checkBox = [&](std::string_view minimum, std::string_view maximum, int axes,
                              std::string_view axisNames, std::string_view holds) {
        // Each axis whose minimum exceeds its maximum is joined with and, so x and z wrong give x
        // and z.
        std::string above;
        for (int axis = 0; axis < axes; ++axis) {
            if (numbers[minimum][static_cast<std::size_t>(axis)] >
                numbers[maximum][static_cast<std::size_t>(axis)]) {
                above +=
                    std::string(above.empty() ? "" : " and ") + axisNames[static_cast<std::size_t>(axis)];
            }
        }
        if (!above.empty()) {
            // The finding goes on the minimum's line when the section writes it, else on the
            // maximum's, and the wording names the other bound.
            const std::string_view key = group.keyLines.contains(std::string(minimum)) ? minimum : maximum;
            const std::string relation =
                key == minimum ? "above " + std::string(maximum) : "below " + std::string(minimum);
            Add(LineOf(group, key), group.section, std::string(key),
                relation + " on " + above + ": the box holds no " + std::string(holds));
        }
    };
    checkBox("minimum", "maximum", 3, "xyz", "vertex");
    checkBox("tminimum", "tmaximum", 2, "uv", "texture vertex");
    if (!bitmap.empty() && built.AreTextureTransformsIdentity()) {
        Add(LineOf(group, kTBitmapKey), group.section, std::string(kTBitmapKey),
            "has no effect: no texture transform is in force");
    }
    const std::array<double, 3>& position = numbers[kPositionKey.key];
    // -999 on all three axes is compared exactly; a finding needs the key written, built still
    // unset and some other value, as in -999 -999 -998.5.
    const bool defaultPosition =
        std::all_of(position.begin(), position.end(), [](double v) { return v == -999.0; });
    if (group.keyLines.contains("position") && built.m_bPositionUnset && !defaultPosition) {
        Add(LineOf(group, kPositionKey.key), group.section, std::string(kPositionKey.key),
            "not in force: no component is above -998");
    }
}
