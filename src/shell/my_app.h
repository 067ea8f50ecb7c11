#pragma once

// The application: builds the game up in OnInit (the frame's constructor
// does most of it) and takes it down in OnExit.

#include <wx/app.h>

#include "shell/command_line.h"

class MyApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // What OnExit does for the game, after the frame is gone: write the
    // settings, release the view, shut the game core down.
    static void ShutDownGame();

    // Reads the command line into options (see shell/command_line.h): -1 to
    // start, else the status to end with.
    static int ReadCommandLine(int argc, char** argv);
    static StartOptions options;
};

wxDECLARE_APP(MyApp);
