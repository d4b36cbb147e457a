/*
 * Drives one batch run from the window's fields. OnGo checks the selection, gathers the files the
 * run must guard and opens the progress window. It takes the sources in turn or through
 * CParallelRun, then records the sources not begun and reports the end. Each source goes through
 * BeginSourceFile, its rewrite and EndSourceFile, and OutputWritten counts against the current
 * source, so these calls come in that order, one source at a time. m_lastRun collects the run's
 * counts, failures and cancel; status texts go to the progress window while it exists and to the
 * status field otherwise.
 */
#include "batch/TarvolinCore.h"

#include "batch/ParallelRun.h"
#include "model/ModelRewriter.h"
#include "model/OutputName.h"
#include "model/RewriteFailure.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "res/Resource.h"
#include "support/RunLog.h"
#include "transformfile/TransformTable.h"

#include <unistd.h>

namespace {

// The files the run writes while it reads its sources: its log, and standard error, where the command
// line shows messages.
std::vector<FileIdentity> RunWrites() {
    // Identities, so that ProcessSourceFile and the plan can tell a source that is one of these
    // files.
    CProtectedFiles files;
    if (theLog.IsOpen()) {
        files.AddOpenFile(theLog.GetHandle());
    }
    files.AddOpenFile(STDERR_FILENO);
    const std::span<const FileIdentity> identities = files.Identities();
    return {identities.begin(), identities.end()};
}

} // namespace

CTarvolinCore::~CTarvolinCore() = default;

// The log and the loaded transformation file, handed to every CModelRewriter of the run through
// m_runFiles.
CProtectedFiles CTarvolinCore::RunFiles() {
    CProtectedFiles files;
    if (theLog.IsOpen()) {
        files.AddOpenFile(theLog.GetHandle());
    }
    if (!g_strLoadedTransformFile.empty()) {
        files.AddPath(g_strLoadedTransformFile);
    }
    return files;
}

void CTarvolinCore::OnGo() {
    // The controls' texts go into the fields first, so the checks below see what the user typed.
    UpdateData(true);
    // Even a refused run leaves a fresh summary, with only m_bRefused set.
    m_lastRun = CBatchSummary{};
    if (m_nSourceFiles == 0) {
        m_lastRun.m_bRefused = true;
        AfxMessageBox(IDS_NO_FILES_SELECTED);
        return;
    }
    // An empty folder text would put every output into the root of the file system.
    if (m_strDestDir.empty()) {
        m_lastRun.m_bRefused = true;
        AfxMessageBox("No destination directory selected.");
        return;
    }
    m_runFiles = RunFiles();
    m_runWrites = RunWrites();
    SetStatus(IDS_PROCESSING);
    theLog.WriteResourceLine(1, IDS_PROCESSING);
    // Workers are used only when there is more than one job and more than one source; otherwise
    // the sources go in turn.
    const bool finished =
        m_nJobs > 1 && m_nSourceFiles > 1 ? CParallelRun(*this).Run() : ProcessFilesInTurn();
    // A cancelled run has written no records for the sources it never began; they get Skipped
    // records here.
    if (!finished && m_bRecordOutputs) {
        RecordSourcesNotBegun();
    }
    // IDS_READY deletes the progress window, which lets the main window take input again, before
    // the text goes to the status field.
    SetStatus(IDS_READY);
    theLog.WriteResourceLine(1, IDS_FINISHED);
    if (finished) {
        ReportFinished();
    }
}

bool CTarvolinCore::ProcessFilesInTurn() {
    for (int i = 0; i < m_nSourceFiles; ++i) {
        RunSourceFile(m_arrSourceFiles[static_cast<std::size_t>(i)]);
        // Checked after EndSourceFile has pumped the progress window's input, so a cancel takes
        // effect between files and the file in hand is finished.
        if (IsCancelRequested()) {
            ReportCancelled();
            return false;
        }
    }
    return true;
}

void CTarvolinCore::RunSourceFile(const std::string& sourcePath) {
    BeginSourceFile(sourcePath);
    std::string failure;
    try {
        ProcessSourceFile(sourcePath);
    } catch (...) {
        // Whatever one file did, the run goes on with the next; the error's own text is not shown.
        failure = DescribeRewriteFailure(std::current_exception(), sourcePath);
    }
    EndSourceFile(sourcePath, failure);
}

void CTarvolinCore::BeginSourceFile(const std::string& sourcePath) {
    if (m_pProgress) {
        m_pProgress->Step();
    }
    // RecordSourcesNotBegun starts from this count; in a parallel run a file counts only once it
    // is passed on.
    ++m_lastRun.m_nSourcesStarted;
    m_strCurrentSource = sourcePath;
    // OutputWritten and RecordFailedSource count this source's outputs from zero.
    m_nWrittenOfSource = 0;
}

void CTarvolinCore::OutputWritten(const CWrittenOutput& output) {
    ++m_lastRun.m_nOutputsWritten;
    ++m_nWrittenOfSource;
    if (m_bRecordOutputs) {
        OnOutputRecord({m_strCurrentSource,
                        static_cast<int>(output.m_nGroup),
                        output.m_strPath,
                        COutputRecord::EStatus::Written,
                        {},
                        output.m_counts});
    }
}

void CTarvolinCore::EndSourceFile(const std::string& sourcePath, const std::string& failure) {
    if (!failure.empty()) {
        m_lastRun.m_arrFailedFiles.push_back(sourcePath);
        if (m_bRecordOutputs) {
            RecordFailedSource(sourcePath, failure);
        }
        // The message carries no reason; the reason reaches only the output records.
        AfxMessageBox("Error processing files.");
    }
    if (m_pProgress) {
        // With true, Escape in the progress window requests a cancel here.
        m_pProgress->PumpMessages(true);
    }
}

void CTarvolinCore::ReportCancelled() {
    m_lastRun.m_bCancelled = true;
    ShowMessageBox("Processing cancelled.", MB_OK);
}

void CTarvolinCore::RecordFailedSource(const std::string& sourcePath, const std::string& failure) {
    // The outputs before the failing group are in place, the failing one and the later ones are not,
    // as when each group reads the source in turn.
    const std::vector<CPlannedOutput> planned = PlanOutputsByName(sourcePath, m_strDestDir, TransformTable());
    // A failure after every planned output, or a source that no group selects by name (no planned
    // outputs), gets one record without group or output.
    if (m_nWrittenOfSource >= planned.size()) {
        OnOutputRecord({sourcePath, -1, {}, COutputRecord::EStatus::Failed, failure, {}});
        return;
    }
    // With three planned outputs and one written, planned[1] is Failed and planned[2] is Skipped.
    for (std::size_t i = m_nWrittenOfSource; i < planned.size(); ++i) {
        const bool failed = i == m_nWrittenOfSource;
        OnOutputRecord({sourcePath,
                        static_cast<int>(planned[i].m_nGroup),
                        planned[i].m_strPath,
                        failed ? COutputRecord::EStatus::Failed : COutputRecord::EStatus::Skipped,
                        failed ? failure : "an earlier group of the source failed",
                        {}});
    }
}

void CTarvolinCore::RecordSourcesNotBegun() {
    // With ten sources and four started, sources 4 to 9 each get one Skipped record per planned
    // output.
    for (int i = m_lastRun.m_nSourcesStarted; i < m_nSourceFiles; ++i) {
        const std::string& sourcePath = m_arrSourceFiles[static_cast<std::size_t>(i)];
        for (const CPlannedOutput& output : PlanOutputsByName(sourcePath, m_strDestDir, TransformTable())) {
            OnOutputRecord({sourcePath,
                            static_cast<int>(output.m_nGroup),
                            output.m_strPath,
                            COutputRecord::EStatus::Skipped,
                            "the run was cancelled",
                            {}});
        }
    }
}

void CTarvolinCore::ReportFinished() {
    AfxMessageBox(IDS_FINISHED);
}

void CTarvolinCore::ProcessSourceFile(const std::string& sourcePath) {
    CShownOutputs outputs(*this);
    ProcessSourceFile(sourcePath, outputs, OutputsPerPass());
}

void CTarvolinCore::ProcessSourceFile(const std::string& sourcePath, IRewriteEvents& outputs,
                                      std::size_t outputsPerPass) const {
    CModelRewriter rewriter(sourcePath, m_strDestDir, m_runFiles);
    // Such a source changes between two groups' reads, so each group reads it anew.
    rewriter.ProcessGroups(TransformTable(), outputs, rewriter.ReadsOneOf(m_runWrites) ? 1 : outputsPerPass);
}

std::size_t CTarvolinCore::OutputsPerPass() const {
    // One output per pass while the log is open and records level 2; m_nMaxOutputsPerPass
    // otherwise.
    return theLog.Records(2) && theLog.m_bOpen ? 1 : m_nMaxOutputsPerPass;
}

void CTarvolinCore::ShowStatusText(const std::string& text) {
    if (m_pProgress) {
        m_pProgress->SetText(text);
    } else {
        m_strStatus = text;
        // Without a progress window the text goes to the status field, and UpdateData(false) shows
        // it.
        UpdateData(false);
    }
}

void CTarvolinCore::CShownOutputs::OnOutputStarting(const std::string& fileName) {
    const std::string text = "Processing " + fileName;
    m_core.ShowStatusText(text);
    theLog.WriteLine(1, text);
}

void CTarvolinCore::SetStatus(UINT id) {
    const std::string text = LoadResourceString(id);
    // The processing text goes to the progress window only.
    if (id == IDS_PROCESSING) {
        ShowProgress(text);
        return;
    }
    // Reset first, so ShowStatusText below writes to the status field, not to the window being
    // closed.
    if (id == IDS_READY && m_pProgress) {
        m_pProgress.reset();
    }
    ShowStatusText(text);
}

void CTarvolinCore::ShowProgress(const std::string& text) {
    // Created once; only IDS_READY in SetStatus deletes it.
    if (!m_pProgress) {
        m_pProgress = CreateProgressWindow("Tarvolin Progress");
    }
    m_pProgress->BeginModal("Progress", false);
    // One step per source, which BeginSourceFile takes.
    m_pProgress->SetRange(0, m_nSourceFiles, 1);
    m_pProgress->SetText(text);
}

int CTarvolinCore::LoadTransformationFile(const std::string& path) {
    return ::LoadTransformationFile(*this, path);
}

void CTarvolinCore::ResetSelection() {
    m_arrSourceFiles.clear();
    OnSelectionCleared();
    m_nSourceFiles = 0;
    SetStatus(IDS_AWAITING_INPUT);
}

void CTarvolinCore::CloseDown(FolderMemory folders) {
    theLog.WriteLine(1, "Closing... ");
    // The remembered folders are written only when asked for, from the fields as they stand.
    if (folders == FolderMemory::Write) {
        WriteRememberedFolders(m_strSourceDir, m_strDestDir);
    }
    try {
        theLog.Flush();
        theLog.Close();
    } catch (...) {
        // Nothing is left to tell about a log that cannot be closed.
    }
    m_arrSourceFiles.clear();
    m_nSourceFiles = 0;
    m_pProgress.reset();
    FreeTransformTable();
}
