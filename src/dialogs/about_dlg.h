#pragma once

// The about box: icon, title, rights notice, home page and the notice about
// the libraries the game is built on; in the 3D edition also the OpenGL
// driver that draws the board.
//
// Use from the frame:
//     { AboutDlg dlg(this, "About", game); dlg.ShowModal(); }

#include <wx/dialog.h>

#include "dialogs/dialog_game.h"

class AboutDlg : public wxDialog {
public:
    enum { ID_RIGHTS = 10101, ID_THANKS = 10103, ID_HOME_BOX = 10105, ID_TITLE = 10106, ID_PICTURE = 10107 };

    // Until the game has a web site, its README stands in for a home page.
    static const char kHomePage[];
    // The README beside the game's data (share/doc/zorvek when installed,
    // the copy next to the programs in a build), or "" when there is none.
    static std::string ReadmePath(const DialogGame& game);
    static const char kRightsNotice[];

    // caption is replaced by the language's caption of the box.
    AboutDlg(wxWindow* parent, const wxString& caption, const DialogGame& game);

    // The text of the library notice (fixed, in English).
    static wxString LibraryNotice();
};
