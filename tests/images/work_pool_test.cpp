#include "images/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs a job and checks that every part ran exactly once.
void ExpectEachPartOnce(int parts, int helpers) {
    std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[parts]);
    for (int i = 0; i < parts; ++i) runs[i] = 0;
    EXPECT_TRUE(WorkPool::Shared().Run(parts, helpers, [&](int part) {
        ++runs[part];
        return true;
    }));
    for (int i = 0; i < parts; ++i) EXPECT_EQ(runs[i].load(), 1) << "part " << i << " of " << parts;
}

TEST(WorkPool, RunsEveryPartOnceWhateverTheHelpers) {
    for (int parts : {1, 2, 3, 17, 200}) {
        for (int helpers : {0, 1, 2, 7, 100}) {
            SCOPED_TRACE(testing::Message() << parts << " parts, " << helpers << " helpers");
            ExpectEachPartOnce(parts, helpers);
        }
    }
}

TEST(WorkPool, AFailedPartFailsTheJobAfterAllParts) {
    std::atomic<int> runs{0};
    EXPECT_FALSE(WorkPool::Shared().Run(20, 7, [&](int part) {
        ++runs;
        return part != 13;
    }));
    EXPECT_EQ(runs.load(), 20);
    ExpectEachPartOnce(20, 7);  // the next job does not inherit the failure
}

// Callers that find the pool busy work alone; none waits for another's job.
TEST(WorkPool, SeveralCallersAtOnce) {
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c) {
        callers.emplace_back([] {
            for (int round = 0; round < 50; ++round) ExpectEachPartOnce(9, 7);
        });
    }
    for (std::thread& caller : callers) caller.join();
}

}  // namespace
