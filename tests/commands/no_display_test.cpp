// Started where there is no display, the program must say so and fail,
// not crash.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

#include "run_command.h"

TEST(ProgramWithoutDisplay, ProgramPrintsTheToolkitsErrorAndExitsNonZero) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent '" +
                                std::string(ZORVEK2D_PROGRAM) + "' </dev/null 2>&1";
    std::string output;
    const int status = RunCommand(command, output);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("DISPLAY"), std::string::npos) << output;
}
