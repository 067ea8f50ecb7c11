#include "board/solver_worker.h"

#include "board/board.h"

SolverWorker::SolverWorker(ReportFn report, std::chrono::milliseconds budget)
    : report_(std::move(report)), budget_(budget), thread_([this] { Run(); }) {}

SolverWorker::~SolverWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        pending_.reset();
        cancel_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t SolverWorker::Submit(const Board& board, bool lookBack) {
    // The copy is made here, on the caller's thread, so the board may change
    // as soon as this returns.
    auto job = std::make_unique<Job>();
    job->solver = std::make_unique<Solver>(board);
    const int entries = board.undoCount <= kUndoEntries ? board.undoCount : 0;
    job->undo.assign(board.undo, board.undo + entries);
    job->lookBack = lookBack;
    std::uint64_t position;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        position = job->position = ++lastPosition_;
        pending_ = std::move(job);
        cancel_ = true;  // the older search, if any, gives way
    }
    wake_.notify_all();
    return position;
}

void SolverWorker::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    ++lastPosition_;  // a report still on its way is for an older position
    cancel_ = true;
}

bool SolverWorker::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ || pending_;
}

void SolverWorker::Run() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_; });
            if (quit_) return;
            job = std::move(pending_);
            cancel_ = false;
            running_ = true;
        }
        SolverReport report = Work(*job);
        std::lock_guard<std::mutex> lock(mutex_);
        // Reported under the lock so that Cancel and Submit, once they
        // return, know no report of an older position follows.
        if (!quit_ && !pending_ && job->position == lastPosition_ && !cancel_) report_(report);
        running_ = false;
    }
}

SolverReport SolverWorker::Work(Job& job) {
    SolverReport report;
    report.position = job.position;
    SolverLimits limits;
    limits.maxTime = budget_;
    limits.cancel = &cancel_;
    const auto deadline = std::chrono::steady_clock::now() + budget_;
    SolverResult result = job.solver->Solve(limits);
    report.verdict = result.verdict;
    report.moves = std::move(result.moves);
    if (report.verdict != SolverVerdict::Lost || !job.lookBack) return report;
    // Earlier positions share what is left of the budget.
    for (int back = 1; back <= static_cast<int>(job.undo.size()); ++back) {
        if (!job.solver->TakeBack(job.undo[job.undo.size() - back])) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || cancel_) break;
        limits.maxTime = left;
        const SolverVerdict earlier = job.solver->Solve(limits).verdict;
        if (earlier == SolverVerdict::Winnable) {
            report.undoToWinnable = back;
            break;
        }
        if (earlier == SolverVerdict::Unknown) break;
    }
    return report;
}
