#pragma once

#include <functional>

// Helper threads for work that splits into independent parts: made once, on
// first use, and kept for the life of the process, so that a call costs a
// wake-up instead of a thread start.
//
// The calling thread always takes part, and every thread takes the next part
// nobody has taken yet. So a helper that the system does not schedule (the
// machine busy with other work) delays only the part it took, and with no
// helper at all the caller does everything alone, as fast as a single
// thread would. One job runs at a time; a caller that finds the pool busy
// (another thread rescaling) does its work alone instead of waiting.
class WorkPool {
public:
    // The process's pool, with one helper fewer than the cores (at most 7).
    static WorkPool& Shared();

    // Runs part(0) ... part(parts - 1), each once, on the calling thread and
    // at most `helpers` helper threads, and returns when all are done.
    // False when a part returned false.
    bool Run(int parts, int helpers, const std::function<bool(int)>& part);

    int Helpers() const;

    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

private:
    explicit WorkPool(int helpers);
    ~WorkPool();
    struct State;
    State* state_;
};
