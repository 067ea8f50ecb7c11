#pragma once

// A named pipe in place of a file: open() of it waits for a writer. Readers
// must refuse it at once. A reader that waits instead is released by opening
// the pipe's other end, so that the test fails rather than hangs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

inline void ExpectFifoRefusedPromptly(const std::string& path, const std::function<bool()>& read) {
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        ADD_FAILURE() << path << ": the reader waited for a writer";
        // Writers keep opening and closing until the reader has gone past.
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }
    EXPECT_FALSE(result.get()) << path;
    ::unlink(path.c_str());
}
