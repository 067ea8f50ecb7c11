#pragma once
// What the picture programs share: letting the toolkit draw, and saving the
// screen or a window's part of it with ImageMagick's import. import is run
// directly, so a path reaches it as it is, whatever characters it holds.

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

extern char** environ;

namespace shots {

// Runs the toolkit's pending work for about this long.
inline void Settle(int milliseconds = 400) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
}

// Saves the whole screen, or only `area` of it, as `path`. False when import
// could not be run or failed.
inline bool SaveScreen(const std::string& path, const wxRect* area = nullptr) {
    std::vector<std::string> args{"import", "-window", "root"};
    if (area != nullptr) {
        args.insert(args.end(), {"-crop",
                                 std::to_string(area->width) + "x" + std::to_string(area->height) + "+" +
                                     std::to_string(area->x) + "+" + std::to_string(area->y),
                                 "+repage"});
    }
    args.push_back(path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "import", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Saves the window's part of the screen once the toolkit has drawn it.
inline bool SaveWindow(wxWindow* window, const std::string& path) {
    Settle();
    const wxRect area = window->GetScreenRect();
    return SaveScreen(path, &area);
}

}  // namespace shots
