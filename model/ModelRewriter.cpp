// The file side of CModelRewriter: the source, the model name, output naming and opening.
#include "model/ModelRewriter.h"

#include "model/OutputName.h"
#include "platform/FileSystem.h"
#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/SplitPath.h"
#include "platform/TextUtil.h"
#include "res/Resource.h"
#include "support/RunLog.h"
#include "transformfile/WildcardMatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// How many leading bytes IsAsciiModel searches for a NUL.
constexpr std::size_t kAsciiCheckSize = 4096;

} // namespace

CModelRewriter::CModelRewriter(const std::string& sourcePath, const std::string& destDir,
                               const CProtectedFiles& runFiles)
    : m_strInputPath(sourcePath), m_inputFile(sourcePath, CFile::modeRead | CFile::typeText),
      m_protectedFiles(runFiles), m_strDestDir(destDir) {
    // With the source's own handle among the protected files, no output can replace the file being
    // read.
    m_protectedFiles.AddOpenFile(m_inputFile.GetHandle());
    const SplitPathParts parts = SplitPath(m_strInputPath);
    if (parts.fname.empty()) {
        AfxMessageBox(IDS_INVALID_FILE_NAME, MB_OK);
        throw CTextException("Invalid file name.");
    }
    // Lowercased before WildcardMatch tests it and before output names are built from it.
    m_strModelName = ToLower(parts.fname);
    m_strExtension = parts.ext;
    theLog.WriteLine(1, "Opening new input file for ", m_strModelName);
}

CModelRewriter::~CModelRewriter() = default;

bool CModelRewriter::PlanOutput(const CTransformGroup& group) {
    m_strMatch = group.m_strMatch;
    m_strSubstitute = group.m_strSubstitute;
    // The patterns are stored even when the match fails; the output name and path stay those of
    // the last matching group.
    if (!WildcardMatch(m_strMatch, m_strModelName)) {
        return false;
    }
    BuildOutputName();
    return true;
}

bool CModelRewriter::OpenOutput(const CTransformGroup& group) {
    if (!PlanOutput(group)) {
        return false;
    }
    // Channels left from an earlier pass are abandoned, so this group's output is the only
    // channel.
    AbandonOutputs();
    if (!OpenChannel(group, 0)) {
        throw CTextException("Cannot open output file.");
    }
    m_inputFile.SeekToBegin();
    return true;
}

bool CModelRewriter::OpenChannel(const CTransformGroup& group, std::size_t groupIndex) {
    if (!IsAsciiModel()) {
        AfxMessageBox(
            FormatPlaceholders("Invalid model file (%1) - not an ASCII model file.", m_strModelName), MB_OK);
        throw CTextException("Invalid model file.");
    }
    // Create gets the protected files' identities; false means the output could not be opened.
    auto channel = std::make_unique<COutputChannel>(group, groupIndex, m_strOutputName, m_strOutputPath);
    if (!channel->Create(m_protectedFiles.Identities())) {
        return false;
    }
    theLog.WriteLine(2, "Opening new output file for ", m_strOutputName);
    m_channels.push_back(std::move(channel));
    return true;
}

void CModelRewriter::ProcessGroups(std::span<const CTransformGroup> groups, IRewriteEvents& events,
                                   std::size_t maxOutputsPerPass) {
    try {
        std::size_t next = 0;
        while (next < groups.size()) {
            // Each pass returns the group the next one starts at; the loop ends when that reaches
            // groups.size(). The clamp turns a limit of 0 into 1 and 20 into 8.
            next = ProcessGroupsPass(groups, next, events,
                                     std::clamp<std::size_t>(maxOutputsPerPass, 1, kMaxOutputsPerPass));
        }
    } catch (...) {
        // Outputs already committed stay in place; only the channels still open are abandoned.
        AbandonOutputs();
        throw;
    }
}

std::size_t CModelRewriter::ProcessGroupsPass(std::span<const CTransformGroup> groups, std::size_t first,
                                              IRewriteEvents& events, std::size_t maxOutputs) {
    AbandonOutputs();
    bool openFailed = false;
    std::size_t next = first;
    for (; next < groups.size() && m_channels.size() < maxOutputs; ++next) {
        const CTransformGroup& group = groups[next];
        if (!PlanOutput(group)) {
            continue;
        }
        // A later group that writes the same path replaces this pass's output once it is in place.
        if (IsOutputOfThisPass(m_strOutputPath)) {
            // Group next is not consumed: the break leaves it as the first group of the next pass.
            break;
        }
        if (!OpenChannel(group, next)) {
            if (m_channels.empty()) {
                // When the first output of a pass fails, the error comes at once, as it would with
                // one group at a time.
                throw CTextException("Cannot open output file.");
            }
            // Reported once the outputs before it are in place, as a group-by-group run would.
            openFailed = true;
            break;
        }
    }
    if (m_channels.empty()) {
        // No group from first on selects the source, so every group is done.
        return groups.size();
    }
    m_inputFile.SeekToBegin();
    events.OnOutputStarting(m_channels.front()->FileName());
    RunPass();
    // Channels stopped without a failure move to a later pass. The next pass starts at the first
    // stopped one's group, and a deferred open failure is dropped because that group will be tried
    // again. Example: channels for groups 2, 5 and 7 with m_nLive 1 give next = 5.
    if (m_nLive < m_channels.size() && !m_passFailure) {
        next = m_channels[m_nLive]->GroupIndex();
        openFailed = false;
    }
    // Only the first m_nLive channels are committed, in table order; the first was already
    // announced before RunPass.
    for (std::size_t c = 0; c < m_nLive; ++c) {
        COutputChannel& channel = *m_channels[c];
        if (c > 0) {
            events.OnOutputStarting(channel.FileName());
        }
        channel.Commit();
        events.OnOutputWritten({channel.GroupIndex(), channel.OutputPath(), channel.Counts()});
    }
    if (m_passFailure) {
        // The failing output is announced only after the outputs before it are in place. The
        // exchange clears m_passFailure before it is rethrown.
        events.OnOutputStarting(m_channels[m_nLive]->FileName());
        std::rethrow_exception(std::exchange(m_passFailure, nullptr));
    }
    if (openFailed) {
        throw CTextException("Cannot open output file.");
    }
    m_channels.clear();
    return next;
}

bool CModelRewriter::ReadsOneOf(std::span<const FileIdentity> files) const {
    struct stat info {};
    if (FileSystem().FileStat(m_inputFile.GetHandle(), info) != 0) {
        return false;
    }
    // A file's identity is its device and inode pair, so a link to a protected file is recognised
    // too.
    return std::find(files.begin(), files.end(), FileIdentity{info.st_dev, info.st_ino}) != files.end();
}

bool CModelRewriter::IsOutputOfThisPass(const std::string& path) const {
    // Without regard to ASCII case, for folders that ignore it.
    const auto samePath = [&path](const std::unique_ptr<COutputChannel>& channel) {
        const std::string& other = channel->OutputPath();
        // Paths are compared with ASCII case ignored, so "Out/A.ase" equals "out/A.ASE".
        return other.size() == path.size() &&
               std::equal(other.begin(), other.end(), path.begin(),
                          [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
    };
    return std::any_of(m_channels.begin(), m_channels.end(), samePath);
}

void CModelRewriter::AbandonOutputs() {
    for (const auto& channel : m_channels) {
        channel->Abandon();
    }
    m_channels.clear();
    m_nLive = 0;
    m_passFailure = nullptr;
}

std::string CModelRewriter::GetOutputFileName() const {
    return std::string(FileNameOf(m_strOutputPath));
}

void CModelRewriter::BuildOutputName() {
    m_strOutputName = OutputNameFor(m_strModelName, m_strSubstitute);
    // The output keeps the source's extension and goes into the destination folder.
    m_strOutputPath = m_strDestDir + "/" + m_strOutputName + m_strExtension;
}

bool CModelRewriter::IsAsciiModel() {
    if (!m_bAsciiModel) {
        char head[kAsciiCheckSize];
        std::size_t got = 0;
        while (got < sizeof head) {
            // Reads by position from offset 0, retrying on EINTR, until 4,096 bytes are read or
            // end of file is reached.
            const ssize_t n = FileSystem().ReadAt(m_inputFile.GetHandle(), head + got, sizeof head - got,
                                                  static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                const int error = errno;
                throw CFileException(CFileException::CauseFromErrno(error), error, m_strInputPath);
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Only the bytes actually read are searched, so a short or empty file with no NUL counts
        // as ASCII.
        m_bAsciiModel = std::memchr(head, '\0', got) == nullptr;
    }
    return *m_bAsciiModel;
}
