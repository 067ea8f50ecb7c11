#pragma once

#include <chrono>
#include <cstdint>

// Milliseconds since Start, on the monotonic clock: a change of the wall
// clock during a removal effect must not stall or skip the animation.
class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void Start() { start_ = std::chrono::steady_clock::now(); }
    std::int64_t Time() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};
