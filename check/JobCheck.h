// CJobCheck: a job looked over before it runs (tarvolin-batch --check). The transformation file is read
// exactly as a load reads it, but without a message box and without opening the run log, and every
// finding is kept: values a load rejects, keys and sections it never reads, transforms it skips, boxes
// that hold nothing; with the source files, what each group selects and where its outputs would go.
// Nothing is written.
#pragma once

#include "check/JobFinding.h"
#include "geometry/TransformGroup.h"
#include "platform/MessageBox.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CProfile;

class CJobCheck {
public:
    // path: the transformation file, as a load would be given it.
    explicit CJobCheck(std::string path);
    ~CJobCheck();
    CJobCheck(const CJobCheck&) = delete;
    CJobCheck& operator=(const CJobCheck&) = delete;

    void CheckTransformFile();
    // After CheckTransformFile. destDir: -d, or none for the file's DestDir.
    void CheckDestination(const std::optional<std::string>& destDir);
    // CheckDestination, then the source files in run order (folders already expanded).
    void CheckSources(const std::optional<std::string>& destDir, const std::vector<std::string>& sources);

    // Sorted by line (stable), those without a line last.
    std::vector<CJobFinding> GetFindings() const;

private:
    // Lowercased key name -> the line of its first key line in a section.
    using KeyLines = std::unordered_map<std::string, int>;

    // A group the load reads from a section of the file.
    struct Group {
        int index = 0;
        // As written in the file's header.
        std::string section;
        int sectionLine = 0;
        KeyLines keyLines;
        // Match and substitute as the run takes them: a rejected group matches nothing.
        CTransformGroup group;
        bool rejected = false;
    };

    // A section as the file has it, keys and all.
    struct Section;

    void Add(int line, std::string section, std::string key, std::string text);
    // The file's sections in order; key lines before the first section go to orphans (name, line).
    static std::vector<Section> SplitSections(std::string_view text,
                                              std::vector<std::pair<std::string, int>>& orphans);
    // The keys and lines of a section that is read which are never read, or read elsewhere.
    void CheckSectionKeys(const Section& section, bool isGlobal);
    // The line of a key in a group, or of its section when the key is not written.
    int LineOf(const Group& group, std::string_view key) const;
    // The integer a load reads for key in Global, with a finding when the value is not a whole number.
    int ReadWholeNumber(CProfile& profile, std::string_view key, int defaultValue);
    void CheckGroup(CProfile& profile, Group& group);
    // Every pair of a source and a group that selects it: output clashes and files an output replaces.
    void CheckOutputs(const std::string& destDir, const std::vector<std::string>& sources);

    std::string m_strPath;
    std::vector<CJobFinding> m_findings;
    KeyLines m_globalKeys;
    std::string m_strGlobalSection;
    std::vector<Group> m_groups;
    std::string m_strDestDir;
    std::string m_strLogFileName;
    CScopedMessageBoxHandler m_silence;
};
