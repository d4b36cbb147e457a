/*
 * Runs one tarvolin-batch invocation on top of CTarvolinCore. The constructor routes every message
 * box to the console, and the destructor puts the previous handler back. Run checks that the
 * transformation file can be read, loads it, and then goes to the listing, the preview, the
 * dry-run plan or the real run. During a real run each output's record reaches OnOutputRecord,
 * which prints the -v lines and feeds the --report file. The --report file is made before the run
 * and committed after it. Rejected groups, failed sources and a report that could not be written
 * each turn the exit status to Failure.
 */
#include "cli/BatchCommand.h"

#include "cli/CountsLine.h"
#include "cli/Interrupt.h"
#include "cli/PreviewCommand.h"
#include "cli/SourceList.h"
#include "cli/TerminalProgress.h"
#include "cli/TransformFileArgument.h"
#include "geometry/TransformListing.h"
#include "model/ModelRewriter.h"
#include "model/OutputName.h"
#include "platform/MessageBox.h"
#include "platform/SplitPath.h"
#include "platform/StringTable.h"
#include "res/Resource.h"
#include "transformfile/TransformTable.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// Where path puts its file: its folder resolved, through links and "..", and its own name as written
// (an output replaces a link at its place, it never follows it).
std::filesystem::path PlaceOf(const std::string& path) {
    // Only the folder is made canonical: "out/../x/a.mdl" becomes the absolute x folder plus
    // "a.mdl". A link named a.mdl is therefore compared by its own place, never by its target.
    // Errors are collected in error, so no exception is thrown.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return std::filesystem::weakly_canonical(absolute.parent_path(), error) / absolute.filename();
}

int OnlineProcessors() {
    // sysconf gives -1 when the count is unknown, and that falls back to a single job.
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

} // namespace

CBatchCommand::CBatchCommand(const CCommandLine& commandLine)
    : m_commandLine(commandLine), m_console(!commandLine.m_bQuiet && ::isatty(STDERR_FILENO) != 0) {
    // A -j of 0 means the option was not given, since ParseJobs never returns less than 1.
    m_nJobs = commandLine.m_nJobs > 0 ? commandLine.m_nJobs : OnlineProcessors();
    // Every message box becomes a console line, so nothing waits for a user. The low four bits are
    // the button set: a yes/no box is answered No, and every other box is answered OK.
    m_previousHandler = SetMessageBoxHandler([this](const std::string& text, UINT type) {
        m_console.Message(text);
        return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
    });
}

CBatchCommand::~CBatchCommand() {
    SetMessageBoxHandler(std::move(m_previousHandler));
}

// The caption is not used; progress is drawn on the console instead of in a window.
std::unique_ptr<IBatchProgress> CBatchCommand::CreateProgressWindow(const std::string&) {
    return std::make_unique<CTerminalProgress>(m_console);
}

ExitStatus CBatchCommand::Run() {
    const std::optional<std::string> transformFile =
        ReadableTransformFile(m_commandLine.m_strTransformFile, m_console);
    if (!transformFile) {
        return ExitStatus::Usage;
    }
    m_strTransformFile = *transformFile;
    // A dry run or a preview writes nothing, so the load leaves the run log unopened.
    const bool writesNothing = m_commandLine.m_bDryRun || m_commandLine.m_bPreview;
    // The count of rejected groups is kept so that the listing, the plan and the run all end in
    // Failure when a group was dropped; the preview is given the count too.
    m_nRejectedGroups = ::LoadTransformationFile(*this, m_strTransformFile,
                                                 writesNothing ? LogOpening::Leave : LogOpening::Open);
    // --list comes before -d is applied and before the sources are expanded, so a listing needs
    // neither.
    if (m_commandLine.m_bList) {
        return ListTransforms();
    }
    // Applied after the load, so -d replaces the DestDir that the load read from the file.
    if (m_commandLine.m_bHasDestDir) {
        m_strDestDir = m_commandLine.m_strDestDir;
    }
    if (m_commandLine.m_bPreview) {
        return RunPreview(m_commandLine, m_strTransformFile, m_strDestDir, m_nRejectedGroups);
    }
    // A dry run returns without calling CloseDown.
    if (m_strDestDir.empty()) {
        m_console.Message("No destination directory selected.");
        if (!m_commandLine.m_bDryRun) {
            CloseDown(FolderMemory::Skip);
        }
        return ExitStatus::Usage;
    }
    // Folders given as sources become their files here, and the count is kept alongside them.
    m_arrSourceFiles = ExpandSources(m_commandLine.m_arrSources);
    m_nSourceFiles = static_cast<int>(m_arrSourceFiles.size());
    return m_commandLine.m_bDryRun ? PrintPlan() : RunBatch();
}

ExitStatus CBatchCommand::ListTransforms() {
    for (const std::string& line : FormatTransformListing(TransformTable())) {
        PrintLine(line);
    }
    std::fflush(stdout);
    CloseDown(FolderMemory::Skip);
    return m_nRejectedGroups > 0 ? ExitStatus::Failure : ExitStatus::Success;
}

ExitStatus CBatchCommand::PrintPlan() {
    // With no source files the plan shows a message and exits with Usage, and nothing is printed
    // on standard output.
    if (m_nSourceFiles == 0) {
        AfxMessageBox(IDS_NO_FILES_SELECTED);
        return ExitStatus::Usage;
    }
    bool failed = false;
    for (const std::string& source : m_arrSourceFiles) {
        try {
            // Planning writes nothing, so no file needs protecting.
            CModelRewriter rewriter(source, m_strDestDir, CProtectedFiles());
            for (const CTransformGroup& group : TransformTable()) {
                if (rewriter.PlanOutput(group)) {
                    PrintLine(source + " -> " + rewriter.GetOutputPath());
                }
            }
        } catch (...) {
            failed = true;
            AfxMessageBox("Error processing files.");
        }
    }
    std::fflush(stdout);
    return failed || m_nRejectedGroups > 0 ? ExitStatus::Failure : ExitStatus::Success;
}

ExitStatus CBatchCommand::RunBatch() {
    SetRunActive();
    // Output records are kept only when -v or --report needs them.
    m_bRecordOutputs = m_commandLine.m_bVerbose || m_commandLine.m_bReport;
    // The report is made before OnGo, so a report that cannot be made stops the job with Usage
    // before any source is rewritten.
    if (m_commandLine.m_bReport && !CreateReport()) {
        CloseDown(FolderMemory::Skip);
        return ExitStatus::Usage;
    }
    OnGo();
    // A run that OnGo refused exits with Usage, as for nothing done.
    if (m_lastRun.m_bRefused) {
        CloseDown(FolderMemory::Skip);
        return ExitStatus::Usage;
    }
    bool reportFailed = false;
    if (m_report) {
        try {
            // Commit is told whether the run was cancelled. A CFileException here only adds a
            // message and a Failure exit, because the outputs are already written.
            m_report->Commit(m_lastRun.m_bCancelled);
        } catch (const CFileException&) {
            m_console.Message("cannot write the report " + m_report->Path());
            reportFailed = true;
        }
    }
    for (const std::string& path : m_lastRun.m_arrFailedFiles) {
        m_console.Message("failed: " + path);
    }
    m_console.Message("summary: " + std::to_string(m_lastRun.m_nSourcesStarted) + " source files, " +
                      std::to_string(m_lastRun.m_nOutputsWritten) + " outputs written, " +
                      std::to_string(m_lastRun.m_arrFailedFiles.size()) + " failed");
    if (m_bFinished) {
        m_console.Message(LoadResourceString(IDS_FINISHED));
    }
    CloseDown(FolderMemory::Skip);
    // Cancelled comes before failures, so an interrupted run exits with that status even when
    // files had failed.
    if (m_lastRun.m_bCancelled) {
        return ExitStatus::Cancelled;
    }
    return !m_lastRun.m_arrFailedFiles.empty() || m_nRejectedGroups > 0 || reportFailed ? ExitStatus::Failure
                                                                                        : ExitStatus::Success;
}

bool CBatchCommand::CreateReport() {
    // Nor does it take the place of an output the run writes, which it would replace at the end.
    const std::filesystem::path report = PlaceOf(m_commandLine.m_strReportFile);
    for (const std::string& source : m_arrSourceFiles) {
        for (const CPlannedOutput& output : PlanOutputsByName(source, m_strDestDir, TransformTable())) {
            if (PlaceOf(output.m_strPath) == report) {
                m_console.Message("cannot write the report " + m_commandLine.m_strReportFile);
                return false;
            }
        }
    }
    // The report replaces no file the run reads: a source, the transformation file, the run log.
    CProtectedFiles readByTheRun = RunFiles();
    for (const std::string& source : m_arrSourceFiles) {
        readByTheRun.AddPath(source);
    }
    m_report.emplace(m_commandLine.m_strReportFile);
    if (!m_report->Create(readByTheRun.Identities())) {
        m_console.Message("cannot write the report " + m_report->Path());
        // The failed report is dropped, so no later Add or Commit reaches it.
        m_report.reset();
        return false;
    }
    return true;
}

void CBatchCommand::OnOutputRecord(const COutputRecord& record) {
    // Only written outputs get the -v lines; the report, when there is one, gets every record.
    if (m_commandLine.m_bVerbose && record.m_status == COutputRecord::EStatus::Written) {
        const std::string name(FileNameOf(record.m_strOutputPath));
        m_console.Message(name + ": " + CountsLine(record.m_counts));
        if (record.m_counts.ChangesNothing()) {
            m_console.Message("warning: " + name + ": the group changed nothing");
        }
    }
    if (m_report) {
        m_report->Add(record);
    }
}
