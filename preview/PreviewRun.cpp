/*
 * Builds the preview of a batch. The constructor makes sure the folder exists. For each source,
 * AddSource uses CModelRewriter to choose which groups select it and to name their outputs, reads
 * the source once per selected group through one shared CPreviewReader, and writes one SVG and one
 * CPreviewEntry each. WriteIndex then renders index.html from the entries. Picture names are
 * numbered from the entry count, so a name must be formed before its entry is added.
 */
#include "preview/PreviewRun.h"

#include "model/ModelRewriter.h"
#include "platform/FileSystem.h"
#include "platform/FormatString.h"
#include "platform/MessageBox.h"
#include "platform/StdioFile.h"
#include "preview/PreviewPicture.h"
#include "preview/PreviewReader.h"
#include "support/QuietLog.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

// Only the first 60 bytes of the output name go into a picture's file name.
constexpr std::size_t kPictureNameChars = 60;

bool IsPlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// An existing directory is accepted. Otherwise the folder is created, and on failure errno is
// captured at once so that later calls cannot change it.
void MakeFolder(const std::string& folder) {
    struct stat st {};
    if (FileSystem().Stat(folder, st) == 0 && S_ISDIR(st.st_mode)) {
        return;
    }
    if (FileSystem().MakeFolder(folder, 0777) != 0) {
        const int error = errno;
        throw CFileException(CFileException::CauseFromErrno(error), error, folder);
    }
}

} // namespace

CPreviewRun::CPreviewRun(std::string folder, std::string destDir)
    : m_strFolder(std::move(folder)), m_strDestDir(std::move(destDir)) {
    MakeFolder(m_strFolder);
}

void CPreviewRun::AddSource(const std::string& sourcePath, std::span<const CTransformGroup> table) {
    // The preview writes no run-log record, also where a log is open (the window program's).
    const CQuietLog silenced;
    // Counted even when the source later fails.
    ++m_nSources;
    try {
        // An empty destination directory is passed on as ".".
        CModelRewriter rewriter(sourcePath, m_strDestDir.empty() ? std::string(".") : m_strDestDir,
                                CProtectedFiles());
        CPreviewReader reader(sourcePath);
        bool first = true;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const CTransformGroup& group = table[i];
            // Groups that do not select the source are skipped, but i still numbers the groups, so
            // the numbers match the table.
            if (!rewriter.PlanOutput(group)) {
                continue;
            }
            const int number = static_cast<int>(i);
            const std::string output =
                m_strDestDir.empty() ? rewriter.GetOutputFileName() : rewriter.GetOutputPath();
            // Only the first selected group checks for ASCII. A source that no group selects gets
            // no entry and no message.
            if (first && !rewriter.IsAsciiModel()) {
                const std::string message = FormatPlaceholders(
                    "Invalid model file (%1) - not an ASCII model file.", rewriter.GetModelName());
                AfxMessageBox(message, MB_OK);
                Fail(sourcePath, number, output, message);
                return;
            }
            first = false;
            const std::string& outputName = rewriter.GetOutputName();
            // The same reader serves every group, so the bitmap name carries from one group's pass
            // to the next.
            const CPreviewModel model = reader.Read(group, rewriter.GetModelName(), outputName);
            CPreviewEntry entry;
            entry.m_strSource = sourcePath;
            entry.m_strOutput = output;
            entry.m_nGroup = number;
            entry.m_counts = model.m_counts;
            entry.m_strFailure = model.m_strFailure;
            // Formed before the push_back below, so the number is this entry's place in the list.
            entry.m_strPicture = PictureName(number, outputName);
            WriteFile(entry.m_strPicture, RenderPreviewPicture(model, group, {sourcePath, output, number}));
            m_entries.push_back(std::move(entry));
            // After a failed read, the picture and entry are kept and the remaining groups are
            // skipped.
            if (!model.m_strFailure.empty()) {
                AfxMessageBox(model.m_strFailure, MB_OK);
                AfxMessageBox("Error processing files.");
                return;
            }
        }
    } catch (const CFileException& error) {
        // Only errors about the source file become a recorded failure; errors about other files,
        // such as picture writing, are rethrown.
        if (error.m_strFileName != sourcePath) {
            throw;
        }
        // Group -1 with an empty output marks a failure of the whole source.
        Fail(sourcePath, -1, "", "cannot be read");
    } catch (const CTextException&) {
        // The empty base name: message 107 is shown already.
        Fail(sourcePath, -1, "", "has no name");
    }
}

void CPreviewRun::Fail(const std::string& sourcePath, int group, const std::string& output,
                       const std::string& failure) {
    AfxMessageBox("Error processing files.");
    CPreviewEntry entry;
    entry.m_strSource = sourcePath;
    entry.m_strOutput = output;
    entry.m_nGroup = group;
    entry.m_strFailure = failure;
    m_entries.push_back(std::move(entry));
}

// The 5th entry, group 2, output "a b.mdl" gives "0005-s2-a_b.mdl.svg".
std::string CPreviewRun::PictureName(int group, const std::string& outputName) const {
    std::string number = std::to_string(m_entries.size() + 1);
    if (number.size() < 4) {
        number.insert(0, 4 - number.size(), '0');
    }
    std::string name = number + "-s" + std::to_string(group) + '-';
    for (std::size_t i = 0; i < outputName.size() && i < kPictureNameChars; ++i) {
        name += IsPlainNameChar(outputName[i]) ? outputName[i] : '_';
    }
    return name + ".svg";
}

void CPreviewRun::WriteFile(const std::string& name, const std::string& bytes) const {
    // Binary mode writes the bytes exactly as given, creating or truncating the file.
    CStdioFile file(m_strFolder + '/' + name, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(bytes);
    file.Close();
}

std::string CPreviewRun::WriteIndex(const std::string& transformFileShown) const {
    WriteFile("index.html", RenderPreviewIndex(m_entries, {transformFileShown, m_strDestDir, m_nSources}));
    return m_strFolder + "/index.html";
}

bool CPreviewRun::HasFailures() const {
    for (const CPreviewEntry& entry : m_entries) {
        if (!entry.m_strFailure.empty()) {
            return true;
        }
    }
    return false;
}
