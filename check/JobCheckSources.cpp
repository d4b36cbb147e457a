// The source files' side of CJobCheck: what each group selects and what each output would replace.
#include "check/JobCheck.h"
#include "model/ModelRewriter.h"
#include "platform/AtomicOutputFile.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "support/RunLog.h"
#include "transformfile/TransformFileKeys.h"

#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file at path, through links (follow) or the entry itself.
std::optional<FileIdentity> IdentityOf(const std::string& path, bool follow) {
    // Zero-initialised. A failing stat or lstat, as for a missing path or, with follow, a link
    // whose target is missing, gives no identity.
    struct stat info {};
    if ((follow ? FileSystem().Stat(path, info) : FileSystem().LinkStat(path, info)) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

// Makes the path absolute, then resolves the part that exists through links and "..", so paths of
// files not yet made can still be compared. Errors go into error instead of throwing.
fs::path NormalPath(const std::string& path) {
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(path, error), error);
}

// One source and one group that selects it. group indexes m_groups; output is the path the
// rewriter plans for the pair.
struct Pair {
    std::string source;
    std::size_t group;
    std::string output;
};

} // namespace

// A given -d wins over the file's DestDir.
void CJobCheck::CheckDestination(const std::optional<std::string>& given) {
    const std::string destDir = given.value_or(m_strDestDir);
    const auto keyLine = m_globalKeys.find("destdir");
    // A line is attached only when the destination comes from the file and its DestDir key is
    // written. With -d the finding carries no line, section or key.
    const int line = !given && keyLine != m_globalKeys.end() ? keyLine->second : 0;
    const std::string section = line > 0 ? m_strGlobalSection : std::string();
    const std::string key = line > 0 ? std::string(kDestDirKey) : std::string();
    if (destDir.empty()) {
        Add(line, section, key, "no destination folder: the run does not start");
        return;
    }
    // With a line the finding already names the DestDir key, so the path stands alone. Otherwise
    // it reads "the destination /x does not exist".
    const std::string what = line > 0 ? destDir : "the destination " + destDir;
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder.
    if (FileSystem().Stat(destDir, info) != 0) {
        Add(line, section, key, what + " does not exist: every source fails");
    } else if (!S_ISDIR(info.st_mode)) {
        Add(line, section, key, what + " is not a folder: every source fails");
    } else if (FileSystem().Access(destDir, W_OK | X_OK) != 0) {
        Add(line, section, key, what + " cannot be written: every source fails");
    }
}

void CJobCheck::CheckSources(const std::optional<std::string>& destDir,
                             const std::vector<std::string>& sources) {
    // The destination is checked first, so its findings appear even when no source is given.
    CheckDestination(destDir);
    if (sources.empty()) {
        Add(0, "", "", "no source files: the run does not start");
        return;
    }
    // The destination is resolved as in CheckDestination. It may be empty, and CheckOutputs then
    // skips its identity checks.
    CheckOutputs(destDir.value_or(m_strDestDir), sources);
}

void CJobCheck::CheckOutputs(const std::string& destDir, const std::vector<std::string>& sources) {
    // In run order: each source, then each group in table order.
    std::vector<Pair> pairs;
    std::vector<std::string> readable;
    for (const std::string& source : sources) {
        try {
            // An empty protection list is enough because only plans are made. The constructor
            // throws for a source the run would fail: a CTextException is reported as a source
            // with no name, and any other CException as a source that cannot be read.
            CModelRewriter rewriter(source, destDir, CProtectedFiles());
            readable.push_back(source);
            bool selected = false;
            // Every group is tried against the source, so a source chosen by two groups gives two
            // pairs.
            for (std::size_t i = 0; i < m_groups.size(); ++i) {
                if (rewriter.PlanOutput(m_groups[i].group)) {
                    pairs.push_back(Pair{source, i, rewriter.GetOutputPath()});
                    selected = true;
                }
            }
            if (!selected) {
                Add(0, "", "", source + ": no group selects it");
            }
        } catch (const CTextException&) {
            Add(0, "", "", source + ": has no name: the run fails it");
        } catch (const CException&) {
            Add(0, "", "", source + ": cannot be read: the run fails it");
        }
    }

    // When no source could be read, a group selecting nothing says nothing about its Match, so no
    // finding is made for it.
    if (!readable.empty()) {
        for (std::size_t i = 0; i < m_groups.size(); ++i) {
            const Group& group = m_groups[i];
            const bool selects =
                std::any_of(pairs.begin(), pairs.end(), [i](const Pair& pair) { return pair.group == i; });
            // Rejected groups match nothing, and a group with an empty Match is left out too;
            // neither gets this finding.
            if (!selects && !group.rejected && !group.group.m_strMatch.empty()) {
                Add(LineOf(group, kMatchKey), group.section, std::string(kMatchKey),
                    "selects none of the sources");
            }
        }
    }

    // What an output must not be (the rewriter refuses it, also through a link), and the sources it
    // would replace (the entry at its path itself: a link there is replaced, never its target).
    const std::optional<FileIdentity> transformFile = IdentityOf(m_strPath, true);
    // The run log's path is derived from the log file name the load read.
    const std::string runLogPath = CRunLog::FileNameFor(m_strLogFileName);
    const std::optional<FileIdentity> runLog = IdentityOf(runLogPath, true);
    // Sources are keyed by the entry itself, read without following links, because an output
    // replaces the entry at its path. try_emplace keeps the first name given for one entry.
    std::map<FileIdentity, std::string> sourceEntries;
    for (const std::string& source : readable) {
        if (const auto entry = IdentityOf(source, false)) {
            sourceEntries.try_emplace(*entry, source);
        }
    }

    // Keyed on the output path string that the rewriter planned; the first pair to reach a path is
    // its first writer.
    std::map<std::string, const Pair*> firstWriter;
    for (const Pair& pair : pairs) {
        const Group& group = m_groups[pair.group];
        // LineOf falls back to the section's line when Substitute is not written, and the key is
        // left empty then, so the finding names only the section.
        const int line = LineOf(group, kSubstituteKey);
        const std::string key =
            group.keyLines.contains("substitute") ? std::string(kSubstituteKey) : std::string();
        const std::string head = pair.source + " -> " + pair.output + ": ";
        const auto add = [&](const std::string& text) { Add(line, group.section, key, head + text); };
        // Without a destination there is nothing to compare, because CheckDestination has already
        // reported the empty folder.
        if (!destDir.empty()) {
            const std::optional<FileIdentity> target = IdentityOf(pair.output, true);
            // When the output exists, identities are compared. When neither file exists yet,
            // normalised paths decide, so an output at the path of a run log not yet created still
            // counts as the run log.
            const bool isRunLog =
                target ? target == runLog : !runLog && NormalPath(pair.output) == NormalPath(runLogPath);
            // A refused output is never written, so it neither replaces nor clashes with anything.
            if (target && target == IdentityOf(pair.source, true)) {
                add("is the source itself: refused");
                continue;
            }
            if (target && target == transformFile) {
                add("is the transformation file: refused");
                continue;
            }
            if (isRunLog) {
                add("is the run log: refused");
                continue;
            }
        }
        // A later pair writing the same path is reported against the first writer. Pairs are
        // visited in run order, so the later writer's file is the one that stays.
        const auto [first, added] = firstWriter.try_emplace(pair.output, &pair);
        if (!added) {
            add("also written from " + first->second->source + " by " +
                m_groups[first->second->group].section + "; the last one stays");
        }
        // Read without following links, so the finding is made only when the output's own entry is
        // a source's entry.
        if (const auto entry = IdentityOf(pair.output, false); entry && sourceEntries.contains(*entry)) {
            add("replaces the source " + sourceEntries[*entry]);
        }
    }
}
