// CTarvolinCore: the main window's fields and the batch run behind "&Go!", without a window.
// The window program and tarvolin-batch derive from it and supply the few window-bound steps (field
// transfer, the selection's view, the progress display); everything else, from the order of the log
// records to the containment of a failed file, is written once here.
#pragma once

#include "batch/BatchProgress.h"
#include "batch/OutputRecord.h"
#include "model/ModelRewriter.h"
#include "model/ProtectedFiles.h"
#include "model/RewriteEvents.h"
#include "platform/WinTypes.h"
#include "transformfile/TransformFileLoader.h"

#include <memory>
#include <string>
#include <vector>

// What the last batch run did, for the command line's closing lines.
struct CBatchSummary {
    int m_nSourcesStarted = 0;
    int m_nOutputsWritten = 0;
    std::vector<std::string> m_arrFailedFiles;
    bool m_bCancelled = false;
    // The run stopped before it started (nothing selected, no destination).
    bool m_bRefused = false;
};

class CTarvolinCore : public ITransformFileTarget {
public:
    CTarvolinCore() = default;
    CTarvolinCore(const CTarvolinCore&) = delete;
    CTarvolinCore& operator=(const CTarvolinCore&) = delete;
    ~CTarvolinCore() override;

    // The whole batch run of "&Go!".
    void OnGo();
    // Every transform group over one source file; errors propagate to OnGo. No output replaces a file of
    // m_runFiles.
    void ProcessSourceFile(const std::string& sourcePath);
    // The same, telling outputs of each output instead of showing it; changes nothing of this object, so
    // the workers of a parallel run call it at the same time. outputsPerPass: see OutputsPerPass.
    void ProcessSourceFile(const std::string& sourcePath, IRewriteEvents& outputs,
                           std::size_t outputsPerPass) const;
    // Shows string id as the status; 104 opens the progress display, 105 closes it.
    void SetStatus(UINT id);
    void ShowProgress(const std::string& text);

    // Loads a transformation file ("" = the default one) into the table and the folders; returns how
    // many groups were rejected.
    int LoadTransformationFile(const std::string& path);

    // The end of the main window: "Closing... ", the remembered folders (window program only), the log
    // flushed and closed, the progress display and the transform table freed.
    enum class FolderMemory { Write, Skip };
    void CloseDown(FolderMemory folders);

    // Selection reset, at the end of every load.
    void ResetSelection() override;
    void SetSourceDir(const std::string& dir) override { m_strSourceDir = dir; }
    void SetDestDir(const std::string& dir) override { m_strDestDir = dir; }

    std::vector<std::string> m_arrSourceFiles;
    std::string m_strSourceDir;
    int m_nSourceFiles = 0;
    std::unique_ptr<IBatchProgress> m_pProgress;
    std::string m_strStatus;
    std::string m_strDestDir;
    std::string m_strTransformFile;

    // How many source files a run rewrites at the same time (tarvolin-batch -j); the window program's
    // run takes them in turn on its one thread. Outputs, log, messages and progress are the same for
    // every number.
    int m_nJobs = 1;
    // The most outputs written from one read of a source; 1 reads the source once per group.
    std::size_t m_nMaxOutputsPerPass = CModelRewriter::kMaxOutputsPerPass;
    // OnOutputRecord hears of every pair of a source and a group of the run (tarvolin-batch -v and
    // --report); otherwise the run makes no records.
    bool m_bRecordOutputs = false;

    CBatchSummary m_lastRun;
    // The files of the run that no output may replace, whatever links lead to them: the open run log
    // and the loaded transformation file.
    static CProtectedFiles RunFiles();
    // RunFiles, found when the run starts.
    CProtectedFiles m_runFiles;
    // The files the run writes while it reads its sources (the run log, standard error), found when the
    // run starts.
    std::vector<FileIdentity> m_runWrites;

    // The steps of the run around one source file, for the run in turn and the parallel one alike.
    // Steps the progress and counts the file as started.
    void BeginSourceFile(const std::string& sourcePath);
    // An output of the file begun last is in place: counted, and recorded.
    void OutputWritten(const CWrittenOutput& output);
    // failure: DescribeRewriteFailure's words for a file that failed, empty for one that did not.
    // "Error processing files." for a failed file, then the pause between files that takes a cancel.
    void EndSourceFile(const std::string& sourcePath, const std::string& failure);
    // BeginSourceFile, ProcessSourceFile and EndSourceFile: one file on the run's own thread, whatever
    // it throws contained.
    void RunSourceFile(const std::string& sourcePath);
    // "Processing cancelled.": the run ends after the files begun.
    void ReportCancelled();
    bool IsCancelRequested() const { return m_pProgress && m_pProgress->IsCancelRequested(); }
    // Lets a cancel through before a new file is started; true once one has been asked for.
    bool PollCancel() { return m_pProgress && m_pProgress->PumpMessages(true); }
    // text ("Processing NAME") on the progress display, or in the status box when there is none.
    void ShowStatusText(const std::string& text);
    // How many outputs one read of a source may write in this run: one when the run log keeps the
    // per-line records, which a read for several groups would write out of order.
    std::size_t OutputsPerPass() const;

protected:
    // CWnd::UpdateData: true copies the controls into the fields, false the fields into the controls.
    virtual bool UpdateData(bool bSaveAndValidate) = 0;
    // The selection's view after a reset: the list emptied, "&Go!" disabled.
    virtual void OnSelectionCleared() = 0;
    // A new progress display owned by the main window, showing caption.
    virtual std::unique_ptr<IBatchProgress> CreateProgressWindow(const std::string& caption) = 0;
    // The message that ends a run that was not cancelled; the command line shows it after its summary.
    virtual void ReportFinished();
    // With m_bRecordOutputs, on the run's thread and in the order of the run: each output as it is put
    // in place, each failed file's pairs not written at its end, and after a cancel the pairs of the
    // files not begun.
    virtual void OnOutputRecord(const COutputRecord&) {}

private:
    // The source files one after the other; false when a cancel ended the run.
    bool ProcessFilesInTurn();
    // The failed file's pairs from the first not written on: that one failed, the later ones skipped.
    void RecordFailedSource(const std::string& sourcePath, const std::string& failure);
    // The pairs of the files after the last one begun, skipped by a cancel.
    void RecordSourcesNotBegun();

    // Shows and logs each output as the run writes it, and counts it.
    class CShownOutputs : public IRewriteEvents {
    public:
        explicit CShownOutputs(CTarvolinCore& core) : m_core(core) {}
        void OnOutputStarting(const std::string& fileName) override;
        void OnOutputWritten(const CWrittenOutput& output) override { m_core.OutputWritten(output); }

    private:
        CTarvolinCore& m_core;
    };

    std::string m_strCurrentSource;
    std::size_t m_nWrittenOfSource = 0;
};
