#pragma once

// A shell command run to its end, with everything it printed on its
// standard output (add 2>&1 to the command for its errors too).

#include <stdio.h>

#include <string>

// The status pclose reports (see <sys/wait.h>), or -1 when the command
// could not be started.
inline int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return pclose(pipe);
}
