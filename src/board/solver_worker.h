#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/solver.h"

// What the worker found out about one position.
struct SolverReport {
    std::uint64_t position = 0;  // the number Submit returned
    SolverVerdict verdict = SolverVerdict::Unknown;
    std::vector<SolverMove> moves;  // when winnable
    // When lost: how many moves must be taken back to reach a position the
    // solver calls winnable, or -1 when none was found within the budget.
    int undoToWinnable = -1;
};

// Solves positions on a thread of its own so that the game never waits. A
// newer position cancels the search of an older one; only the newest one is
// reported. The report callback runs on the worker thread: the caller hands it
// on to its own thread (the game does so through the toolkit's event queue).
// The destructor cancels the search and waits for the thread.
class SolverWorker {
public:
    using ReportFn = std::function<void(const SolverReport&)>;

    SolverWorker(ReportFn report, std::chrono::milliseconds budget);
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    // Copies the position and starts on it; returns its number. With
    // lookBack, a lost position also has the earlier positions of the undo
    // list solved, newest first, until one is winnable.
    std::uint64_t Submit(const Board& board, bool lookBack);
    // Cancels the current search; nothing more is reported until the next Submit.
    void Cancel();
    // True while a search runs or waits to run.
    bool Busy() const;

private:
    struct Job {
        std::uint64_t position;
        std::unique_ptr<Solver> solver;
        std::vector<UndoEntry> undo;  // oldest first
        bool lookBack;
    };

    void Run();
    SolverReport Work(Job& job);

    ReportFn report_;
    std::chrono::milliseconds budget_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<Job> pending_;
    bool running_ = false;
    bool quit_ = false;
    std::uint64_t lastPosition_ = 0;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};
