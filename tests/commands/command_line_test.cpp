// The program's command line, run as a player runs it. No display: the
// answers to --help and --version must not need one, and a wrong option must
// be refused before the toolkit would complain about the missing display.

#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome RunProgram(const std::string& arguments) {
    char errName[] = "/tmp/zorvek-cli-XXXXXX";
    const int errFile = mkstemp(errName);
    EXPECT_GE(errFile, 0);
    close(errFile);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=/nonexistent XDG_CONFIG_HOME=/nonexistent '" +
                                std::string(ZORVEK2D_PROGRAM) + "' " + arguments + " </dev/null 2>" + errName;
    Outcome run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (FILE* err = fopen(errName, "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, err)) run.err += buffer;
        fclose(err);
    }
    remove(errName);
    return run;
}

}  // namespace

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndBadOptionsEndWithStatusTwo) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // text expected on stdout ("" for none)
        const char* err;  // text expected on stderr
    };
    const Case cases[] = {
        {"--version", 0, "zorvek2d 4.1d\n", ""},
        {"--help", 0, "--layout", ""},
        {"-h", 0, "--version", ""},
        {"--bogus", 2, "", "Unknown long option 'bogus'"},
        {"--layout", 2, "", "'layout' requires a value"},
        {"Pyramid.zvl", 2, "", "Unexpected parameter"},
        // The first error ends it: --version after a bad option prints nothing.
        {"--bogus --version", 2, "", "--help"},
        {"--game 0", 2, "", "--game takes a number from 1 to 2147483647"},
        {"--game 2147483648", 2, "", "not \"2147483648\""},
        {"--game -5", 2, "", "--game"},
        {"--game twelve", 2, "", "not \"twelve\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status);
        if (c.out[0] == '\0')
            EXPECT_EQ(run.out, "");
        else
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.err[0] == '\0')
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// A good option goes on to start the game, which here finds no display.
TEST(CommandLine, GoodValuesGoOnToStartTheGame) {
    for (const char* arguments : {"--layout Pyramid", "--layout=Pyramid.zvl", "--game 2147483647", "--game=7"}) {
        SCOPED_TRACE(arguments);
        const Outcome run = RunProgram(arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.status, 2);
        EXPECT_NE(run.err.find("DISPLAY"), std::string::npos) << run.err;
    }
}
