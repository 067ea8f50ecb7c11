#pragma once

// The programs' command line. Read before the toolkit starts, so that
// --help and --version work without a display.

#include <cstdint>
#include <cstdio>
#include <string>

// What the command line asks of the start.
struct StartOptions {
    std::string layout;      // --layout NAME: start on this layout
    std::uint32_t game = 0;  // --game N: deal game number N (1 to 2147483647)
};

// Reads the arguments into options. Returns -1 when the program is to start;
// otherwise the status to end with at once: 0 after --help (usage) or
// --version ("<program> <version>") printed to out, 2 after an unknown
// option, a missing value or a stray argument, told on err.
int ParseCommandLine(int argc, char** argv, const std::string& program, const std::string& version,
                     StartOptions& options, std::FILE* out, std::FILE* err);
