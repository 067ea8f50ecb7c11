#pragma once

// The colours dialog with the player's pick given in advance, and a button
// of a dialog pressed, for the tests of both editions.

#include <wx/button.h>
#include <wx/colour.h>

#include "dialogs/change_colors_dlg.h"

inline void Click(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->ProcessWindowEvent(click);
}

// The chooser's answer is what the player picked; the real chooser is
// left out because, answered without being shown, it forgets the pick.
class PickingDialog : public ChangeColorsDlg {
public:
    PickingDialog(wxWindow* parent, DialogGame& game, const wxColour& pick)
        : ChangeColorsDlg(parent, wxEmptyString, game), pick(pick) {}
    wxColour pick, offered;

protected:
    wxColour ChooseColour(const wxColour& initial) override {
        offered = initial;
        return pick;
    }
};
