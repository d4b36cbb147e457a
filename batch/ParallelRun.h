// CParallelRun: the batch run with several source files rewritten at the same time (tarvolin-batch -j).
// Worker threads rewrite the files; each holds what its file shows and logs (messages, status texts,
// log records, outputs written), and the run's own thread, the only one that shows or writes anything,
// passes it on file by file in the order of the run, stepping the progress as it goes. So the run reads
// exactly as if the files had been taken in turn: a file's records are passed on as they come once
// every earlier file is done, and held until then (a worker that holds too much waits for its turn).
// Files the plan orders wait for each other. A cancel starts no new file; the files begun are finished
// and passed on, then the run ends as a cancelled one.
#pragma once

#include "batch/RunPlan.h"
#include "model/RewriteEvents.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CTarvolinCore;

class CParallelRun {
public:
    explicit CParallelRun(CTarvolinCore& core);
    // Waits for the workers, which finish the files they have begun.
    ~CParallelRun();
    CParallelRun(const CParallelRun&) = delete;
    CParallelRun& operator=(const CParallelRun&) = delete;

    // The loop over the core's source files, with core.m_nJobs workers; false when a cancel ended it.
    bool Run();

private:
    struct Event {
        enum class Kind { Record, Message, Status, OutputWritten };
        Kind kind;
        int value; // the record's level, the message's type
        std::string text;
        std::unique_ptr<CWrittenOutput> output; // OutputWritten's
    };
    struct FileState {
        std::vector<Event> events; // not passed on yet
        std::size_t heldBytes = 0;
        bool done = false;
        std::string failure; // why the file failed; empty when it did not
    };
    class CFileRecorder;

    // Hands files to idle workers as far as the plan and the window allow; true when a cancel was asked
    // for instead. The lock is held on entry and on return.
    bool StartFiles(std::unique_lock<std::mutex>& lock);
    bool CanStartNext() const;
    // Passes on the first file not yet passed on, as it goes, until it is done.
    void PassOnHead(std::unique_lock<std::mutex>& lock);
    // A file the plan runs alone, rewritten on this thread as the run in turn does.
    void RunAlone(std::size_t file);
    void PassOn(const std::vector<Event>& events);

    void Work();
    // Rewrites one file on a worker; returns why it failed, empty when it did not.
    std::string RewriteFile(std::size_t file);
    void Add(std::size_t file, Event event);

    CTarvolinCore& m_core;
    std::vector<std::string> m_sources;
    CRunPlan m_plan;
    std::size_t m_nOutputsPerPass;
    std::size_t m_nWindow;

    std::mutex m_mutex;
    // Wakes the run's thread: an event of the first file, a file done.
    std::condition_variable m_runWakes;
    // Wakes idle workers: a file to rewrite, or the end.
    std::condition_variable m_jobWakes;
    // Wakes workers that hold too much: their file's turn has come.
    std::condition_variable m_turnWakes;
    std::vector<FileState> m_files;
    std::deque<std::size_t> m_jobs;
    std::size_t m_nHead = 0; // the first file not passed on
    std::size_t m_nNext = 0; // the first file not begun
    std::size_t m_nIdle = 0;
    bool m_bCancelled = false;
    bool m_bStopping = false;
    std::vector<std::thread> m_workers;
};
