#pragma once

// The application: builds the game up in OnInit (the frame's constructor
// does most of it) and takes it down in OnExit.
//
// The toolkit's sockets need no table of GUI functions from our traits: the
// download worker uses blocking sockets on its own thread, and wxWidgets 3.2
// has no such table to override anyway.

#include <wx/app.h>

class MyApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // What OnExit does for the game, after the frame is gone: write the
    // settings, release the view, shut the game core down.
    static void ShutDownGame();
};

wxDECLARE_APP(MyApp);
