#include "images/work_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct WorkPool::State {
    std::mutex mutex;
    std::condition_variable wake;  // a new job, or the end
    std::condition_variable done;  // a helper left the job
    std::mutex busy;               // held by the caller of the running job
    std::vector<std::thread> threads;

    // The job, guarded by mutex except for the counters.
    const std::function<bool(int)>* part = nullptr;
    int parts = 0;
    int allowed = 0;  // helpers that may join the current job
    unsigned long job = 0;
    int inside = 0;   // helpers working on the current job
    bool ending = false;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};

    void Work(const std::function<bool(int)>& run, int count) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            if (!run(i)) failed = true;
        }
    }

    void Helper() {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return ending || (job != seen && allowed > 0); });
            if (ending) return;
            seen = job;
            --allowed;
            ++inside;
            const std::function<bool(int)>& run = *part;
            const int count = parts;
            lock.unlock();
            Work(run, count);
            lock.lock();
            if (--inside == 0) done.notify_all();
        }
    }
};

WorkPool& WorkPool::Shared() {
    static WorkPool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) - 1);
    return pool;
}

WorkPool::WorkPool(int helpers) : state_(new State) {
    for (int i = 0; i < helpers; ++i) {
        try {
            state_->threads.emplace_back([state = state_] { state->Helper(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers, or none: the callers work alone
        }
    }
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->ending = true;
    }
    state_->wake.notify_all();
    for (std::thread& thread : state_->threads) thread.join();
    delete state_;
}

int WorkPool::Helpers() const { return static_cast<int>(state_->threads.size()); }

bool WorkPool::Run(int parts, int helpers, const std::function<bool(int)>& part) {
    helpers = std::min({helpers, parts - 1, Helpers()});
    std::unique_lock<std::mutex> busy(state_->busy, std::try_to_lock);
    if (helpers <= 0 || !busy.owns_lock()) {
        bool ok = true;
        for (int i = 0; i < parts; ++i) ok = part(i) && ok;
        return ok;
    }
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.part = &part;
        s.parts = parts;
        s.next = 0;
        s.failed = false;
        s.allowed = helpers;
        ++s.job;
    }
    s.wake.notify_all();
    s.Work(part, parts);
    // Helpers that have not woken yet are not waited for: they find the job
    // closed. Only those inside it still hold parts.
    std::unique_lock<std::mutex> lock(s.mutex);
    s.allowed = 0;
    s.done.wait(lock, [&] { return s.inside == 0; });
    s.part = nullptr;
    return !s.failed;
}
