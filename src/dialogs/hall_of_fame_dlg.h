#pragma once

// The hall of fame of the layout being played: the winner's name prompt and
// the table of the ten best results.
//
// The game core asks for both after a qualifying win through its
// askWinnerName and showHallOfFame callbacks; InstallHallOfFameDialogs sets
// them up. The frame's hall of fame command shows the table alone:
//     { HallOfFameDlg dlg(this, wxEmptyString, game); dlg.ShowModal(); }

#include <wx/dialog.h>

#include "core/zorvek.h"

class HallOfFameDlg : public wxDialog {
public:
    static constexpr int kRows = 10;
    static constexpr std::size_t kNameLength = 40;  // longer names end in an ellipsis

    // A snapshot of game's table; caption is replaced by the language's.
    HallOfFameDlg(wxWindow* parent, const wxString& caption, const Zorvek& game);

    // The text of a cell: row 0-9, best first; column 0 name, 1 time,
    // 2 hints, 3 shuffles.
    wxString Cell(int row, int column) const;
    wxWindow* CellWindow(int row, int column) const { return cells_[column][row]; }

private:
    wxWindow* cells_[4][kRows] = {};
};

// Asks the winner's name, offering the current player name. OK stores the
// answer, also an empty one, as the player name; nothing else changes it.
void AskWinnerName(wxWindow* parent, Zorvek& game);

// Lets the game core ask the winner's name and show the hall of fame, both
// on parent, which must outlive the game's use of them (the main frame).
void InstallHallOfFameDialogs(wxWindow* parent, Zorvek& game);
