// Started where there is no display, the program must say so and fail,
// not crash.

#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <string>

TEST(ProgramWithoutDisplay, ProgramPrintsTheToolkitsErrorAndExitsNonZero) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent '" +
                                std::string(ZORVEK2D_PROGRAM) + "' </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("DISPLAY"), std::string::npos) << output;
}
