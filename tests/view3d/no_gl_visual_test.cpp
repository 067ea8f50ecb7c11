// Started on a display without OpenGL (an X server without GLX), zorvek3d
// must say why it cannot run and fail, not crash or show an empty window.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "run_command.h"

TEST(ProgramWithoutGLVisual, ExplainsAndExitsNonZero) {
    char pattern[] = "/tmp/zorvek-noglx-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    // The program would otherwise wait for a first start's dialogs on a
    // display nobody sees; timeout turns such a hang into a failure.
    const std::string command = "cd '" + home + "' && HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/.config' XDG_DATA_HOME='" + home +
                                "/.local/share' GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 timeout 60 "
                                "xvfb-run -a -s '-extension GLX -screen 0 800x600x24' '" +
                                std::string(ZORVEK3D_PROGRAM) + "' </dev/null 2>&1";
    std::string output;
    const int status = RunCommand(command, output);
    std::filesystem::remove_all(home);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_NE(code, 0) << output;
    EXPECT_NE(code, 124) << "timed out: " << output;
    // 128 + a signal: the shell's report of a crash.
    EXPECT_FALSE(code > 128 && code < 160) << "crashed: " << output;
    EXPECT_NE(output.find("no OpenGL visual"), std::string::npos) << output;
    EXPECT_EQ(output.find("Segmentation"), std::string::npos) << output;
}
