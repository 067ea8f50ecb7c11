#pragma once

// The colours dialog: one row per colour of the board (background, tile
// sides, and in the 3D edition one per level), each a button that opens the
// colour chooser and a swatch showing the colour. A chosen colour is stored
// and shown on the board as soon as the chooser closes, so OK and the close
// box end the dialog alike.
//
// Use from the frame:
//     { ChangeColorsDlg dlg(this, wxEmptyString, game); dlg.ShowModal(); }
//     game.Redraw();

#include <wx/colour.h>
#include <wx/dialog.h>

#include "core/colour.h"
#include "dialogs/dialog_game.h"

class wxBoxSizer;
class wxPanel;

class ChangeColorsDlg : public wxDialog {
public:
    enum {
        ID_BACKGROUND = 10400,
        ID_SIDES = 10401,
        ID_BACKGROUND_SWATCH = 10402,
        ID_SIDES_SWATCH = 10403,
        ID_LEVEL0 = 10404,  // 10404-10408
        ID_LEVEL0_SWATCH = 10409,  // 10409-10413
        ID_LEVEL_BOX = 10414,
    };
#if defined(ZORVEK_3D)
    static constexpr int kRows = 7;
#else
    static constexpr int kRows = 2;
#endif

    ChangeColorsDlg(wxWindow* parent, const wxString& caption, DialogGame& game);

    // The swatch of a row (0 background, 1 sides, 2-6 the levels).
    wxPanel* Swatch(int row) const { return swatches_[row]; }

protected:
    // The toolkit's colour chooser: its colour on OK, otherwise initial.
    // Virtual for the tests: the GTK chooser answered OK without being shown
    // hands back the colour it started with.
    virtual wxColour ChooseColour(const wxColour& initial);

private:
    wxBoxSizer* MakeRow(int row, int buttonId, const wxString& text, int swatchId);
    Colour& Setting(int row);
    void OnChoose(int row);

    DialogGame& game_;
    wxPanel* swatches_[kRows] = {};
};
