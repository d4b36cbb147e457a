/*
 * Runs the batch over several worker threads while only the run's thread shows and logs. Files are
 * begun in order, as far as the plan's waits, the idle workers and a window of files ahead of the
 * first one not yet passed on allow. Each worker's CFileRecorder turns its file's log records,
 * messages, status texts and written outputs into events held in that file's FileState. The run's
 * thread replays them file by file between BeginSourceFile and EndSourceFile. m_mutex guards all
 * shared state; the lock is dropped around the core calls that show, poll or rewrite.
 */
#include "batch/ParallelRun.h"

#include "batch/TarvolinCore.h"
#include "model/RewriteFailure.h"
#include "platform/MessageBox.h"
#include "support/RunLog.h"
#include "transformfile/TransformTable.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// What a file not yet passed on may hold before its worker waits for its turn.
constexpr std::size_t kHeldBytesLimit = 256 * 1024;
// How many files, per worker, may be begun ahead of the first one not yet passed on.
constexpr std::size_t kFilesAheadPerWorker = 4;

// The first m_nSourceFiles paths, and no more than there are: with five paths and m_nSourceFiles 3
// the run takes three, and a negative count takes none.
std::vector<std::string> SourcesOf(const CTarvolinCore& core) {
    const auto count =
        std::min(core.m_arrSourceFiles.size(), static_cast<std::size_t>(std::max(core.m_nSourceFiles, 0)));
    return {core.m_arrSourceFiles.begin(),
            core.m_arrSourceFiles.begin() + static_cast<std::ptrdiff_t>(count)};
}

} // namespace

// On a worker: what one file shows and logs, held for the run's thread.
class CParallelRun::CFileRecorder : public IRunLogCapture, public IRewriteEvents {
public:
    CFileRecorder(CParallelRun& run, std::size_t file) : m_run(run), m_nFile(file) {}

    void CaptureRecord(int level, std::string record) override {
        m_run.Add(m_nFile, {Event::Kind::Record, level, std::move(record), nullptr});
    }
    void OnOutputStarting(const std::string& fileName) override {
        const std::string text = "Processing " + fileName;
        m_run.Add(m_nFile, {Event::Kind::Status, 0, text, nullptr});
        // Written through theLog on the worker, where RewriteFile's thread capture is in force.
        theLog.WriteLine(1, text);
    }
    void OnOutputWritten(const CWrittenOutput& output) override {
        m_run.Add(m_nFile, {Event::Kind::OutputWritten, 0, {}, std::make_unique<CWrittenOutput>(output)});
    }
    int Message(const std::string& text, UINT type) {
        m_run.Add(m_nFile, {Event::Kind::Message, static_cast<int>(type), text, nullptr});
        // No dialog appears on the worker: the message is held to be shown later, and the file
        // goes on as if it had been answered IDOK.
        return IDOK;
    }

private:
    CParallelRun& m_run;
    std::size_t m_nFile;
};

// The window grows with the workers: with m_nJobs 3, up to 12 files past m_nHead may be begun, and
// a count below 1 counts as 1.
CParallelRun::CParallelRun(CTarvolinCore& core)
    : m_core(core), m_sources(SourcesOf(core)),
      m_plan(m_sources, core.m_strDestDir, TransformTable(), core.m_runWrites),
      m_nOutputsPerPass(core.OutputsPerPass()),
      m_nWindow(kFilesAheadPerWorker * static_cast<std::size_t>(std::max(core.m_nJobs, 1))),
      m_files(m_sources.size()) {}

CParallelRun::~CParallelRun() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so that no waiting worker misses it; a worker with jobs still queued
        // rewrites them before it returns, and one held in Add is released at once.
        m_bStopping = true;
    }
    m_jobWakes.notify_all();
    m_turnWakes.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

bool CParallelRun::Run() {
    // Never more workers than files: two sources with m_nJobs 8 start two threads.
    const std::size_t workers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(m_core.m_nJobs, 1)), m_sources.size());
    for (std::size_t i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: the run goes on with those it has, or on this one alone.
            break;
        }
    }
    std::unique_lock lock(m_mutex);
    // Every worker starts idle; StartFiles takes one per file handed out, and Work gives it back
    // when the file is done.
    m_nIdle = m_workers.size();
    while (m_nHead < m_files.size()) {
        if (!m_bCancelled && StartFiles(lock)) {
            m_bCancelled = true;
        }
        // With files in flight the head is passed on first, so even after a cancel every begun
        // file is finished and passed on before the loop can end.
        if (m_nHead < m_nNext) {
            PassOnHead(lock);
        } else if (m_bCancelled) {
            break;
        } else {
            // Nothing is in flight, so what keeps the next file back is that it runs alone (or that
            // there is no worker).
            ++m_nNext;
            lock.unlock();
            RunAlone(m_nHead);
            lock.lock();
            ++m_nHead;
        }
        m_bCancelled = m_bCancelled || m_core.IsCancelRequested();
    }
    lock.unlock();
    if (m_bCancelled) {
        m_core.ReportCancelled();
        return false;
    }
    return true;
}

bool CParallelRun::StartFiles(std::unique_lock<std::mutex>& lock) {
    while (CanStartNext()) {
        lock.unlock();
        // Polled without the lock, so workers can keep recording while it runs.
        const bool cancel = m_core.PollCancel();
        lock.lock();
        if (cancel) {
            return true;
        }
        m_jobs.push_back(m_nNext++);
        --m_nIdle;
        m_jobWakes.notify_one();
    }
    return false;
}

bool CParallelRun::CanStartNext() const {
    // No file is begun past the last one, beyond the window, without an idle worker, or when the
    // plan runs it alone; otherwise it waits only for the earlier files the plan names.
    if (m_nNext == m_files.size() || m_nNext - m_nHead >= m_nWindow || m_nIdle == 0 ||
        m_plan.RunsAlone(m_nNext)) {
        return false;
    }
    const auto waits = m_plan.WaitsFor(m_nNext);
    return std::all_of(waits.begin(), waits.end(), [this](std::size_t file) { return m_files[file].done; });
}

void CParallelRun::PassOnHead(std::unique_lock<std::mutex>& lock) {
    const std::size_t head = m_nHead;
    FileState& file = m_files[head];
    lock.unlock();
    m_core.BeginSourceFile(m_sources[head]);
    lock.lock();
    for (;;) {
        // Wakes for the head's events, for its end, or for room to hand out more files, so workers
        // are kept busy while the head is passed on.
        m_runWakes.wait(
            lock, [&] { return !file.events.empty() || file.done || (!m_bCancelled && CanStartNext()); });
        if (!m_bCancelled && StartFiles(lock)) {
            m_bCancelled = true;
        }
        const std::vector<Event> events = std::exchange(file.events, {});
        file.heldBytes = 0;
        // Read under the same lock as the events: a worker sets done only after its last Add, so a
        // true done means nothing more of this file is to come.
        const bool done = file.done;
        lock.unlock();
        PassOn(events);
        lock.lock();
        if (done) {
            break;
        }
    }
    const std::string failure = file.failure;
    lock.unlock();
    m_core.EndSourceFile(m_sources[head], failure);
    lock.lock();
    // The next file becomes the head, and its worker is woken if it waits in Add.
    ++m_nHead;
    m_turnWakes.notify_all();
}

void CParallelRun::RunAlone(std::size_t file) {
    // RunSourceFile does its own BeginSourceFile and EndSourceFile, so no events are held for this
    // file.
    m_core.RunSourceFile(m_sources[file]);
    const std::lock_guard lock(m_mutex);
    m_files[file].done = true;
}

void CParallelRun::PassOn(const std::vector<Event>& events) {
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::Kind::Record:
            theLog.WriteLine(event.value, event.text);
            break;
        case Event::Kind::Message:
            ShowMessageBox(event.text, static_cast<UINT>(event.value));
            break;
        case Event::Kind::Status:
            m_core.ShowStatusText(event.text);
            break;
        case Event::Kind::OutputWritten:
            m_core.OutputWritten(*event.output);
            break;
        }
    }
}

void CParallelRun::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobWakes.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            return;
        }
        const std::size_t file = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        std::string failure = RewriteFile(file);
        lock.lock();
        // Set only after RewriteFile has made its last Add, which PassOnHead relies on.
        m_files[file].done = true;
        m_files[file].failure = std::move(failure);
        ++m_nIdle;
        m_runWakes.notify_one();
    }
}

std::string CParallelRun::RewriteFile(std::size_t file) {
    CFileRecorder recorder(*this, file);
    const CScopedThreadLogCapture records(recorder);
    // Message boxes asked for on this thread become held events of this file.
    const CScopedThreadMessageBoxHandler messages(
        [&recorder](const std::string& text, UINT type) { return recorder.Message(text, type); });
    try {
        m_core.ProcessSourceFile(m_sources[file], recorder, m_nOutputsPerPass);
        return {};
    } catch (...) {
        // As in the run in turn: the file failed, and the run goes on with the next.
        return DescribeRewriteFailure(std::current_exception(), m_sources[file]);
    }
}

void CParallelRun::Add(std::size_t file, Event event) {
    std::unique_lock lock(m_mutex);
    FileState& state = m_files[file];
    // An estimate of what the event holds: a 100-character status text adds 100 plus
    // sizeof(Event).
    state.heldBytes += event.text.size() + sizeof(Event) +
                       (event.output ? sizeof(CWrittenOutput) + event.output->m_strPath.size() : 0);
    state.events.push_back(std::move(event));
    // The head's events are passed on as they come, so its worker never waits here.
    if (file == m_nHead) {
        m_runWakes.notify_one();
        return;
    }
    // Any other file's worker goes on until it holds more than 256 KiB, then waits for its file's
    // turn or for the run to stop.
    m_turnWakes.wait(lock,
                     [&] { return m_bStopping || file == m_nHead || state.heldBytes <= kHeldBytesLimit; });
    // Its turn came while it waited, so the run's thread is told of the events already held.
    if (file == m_nHead) {
        m_runWakes.notify_one();
    }
}
