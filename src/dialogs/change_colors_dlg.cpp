/*
 * Each row ties a button and a swatch to one colour inside the game object, and the row number is
 * the key that links them. MakeRow builds the pair and binds the button to OnChoose, which asks
 * ChooseColour, repaints the swatch, writes through Setting and has the board updated. The dialog
 * keeps no copy of the colours, so the game must outlive it.
 */
#include "dialogs/change_colors_dlg.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "dialogs/dialog_layout.h"
#include "dialogs/dialog_text.h"
#include "link/program_icons.h"

namespace {
// Alpha is dropped here: choosers and swatches work with opaque colours.
wxColour ToWx(const Colour& c) { return wxColour(c.r, c.g, c.b, wxALPHA_OPAQUE); }
}  // namespace

ChangeColorsDlg::ChangeColorsDlg(wxWindow* parent, const wxString& caption, DialogGame& game)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      game_(game) {
    SetIcons(ProgramIcons());
    SetTitle(LabelText(game, Label::COLORSCAPTION));
    auto* top = new wxBoxSizer(wxVERTICAL);

#if defined(ZORVEK_3D)
    auto* levels = new wxStaticBoxSizer(
        new wxStaticBox(this, ID_LEVEL_BOX, LabelText(game, Label::COLORS3DLEVELGRP)), wxVERTICAL);
    // Levels take the rows after background and sides: level 0 is row 2 with button 10404 and
    // swatch 10409, level 4 is row 6 with 10408 and 10413. The five labels must be consecutive
    // too.
    for (int level = 0; level < 5; ++level)
        levels->Add(MakeRow(2 + level, ID_LEVEL0 + level, LabelText(game, Label::COLORS3DLEVEL0 + level),
                            ID_LEVEL0_SWATCH + level),
                    wxSizerFlags(0).Border(wxALL, 4).Expand());
    top->Add(levels, wxSizerFlags(0).Border(wxALL, 4).Expand());
#endif
    top->Add(MakeRow(0, ID_BACKGROUND, LabelText(game, Label::COLORSBACK), ID_BACKGROUND_SWATCH),
             wxSizerFlags(0).Border(wxALL, 4).Expand());
    top->Add(MakeRow(1, ID_SIDES, LabelText(game, Label::COLORSSIDE), ID_SIDES_SWATCH),
             wxSizerFlags(0).Border(wxALL, 4).Expand());

    auto* ok = new wxButton(this, wxID_OK, LabelText(game, Label::OK));
    ok->SetDefault();
    top->Add(ok, Item(10));

    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

wxBoxSizer* ChangeColorsDlg::MakeRow(int row, int buttonId, const wxString& text, int swatchId) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* button = new wxButton(this, buttonId, text);
    // The buttons of all rows take the width of the widest, so the swatches
    // stand in one column.
    sizer->Add(button, wxSizerFlags(1).Border(wxALL, 2).Center());
    // A thin frame keeps a swatch as pale as the dialog visible.
    auto* swatch = new wxPanel(this, swatchId, wxDefaultPosition, FromDIP(wxSize(32, 32)), wxBORDER_SIMPLE);
    swatch->SetBackgroundColour(ToWx(Setting(row)));
    swatch->ClearBackground();
    sizer->Add(swatch, Item(2));
    swatches_[row] = swatch;
    // The click travels up from the button to the dialog, where it is matched by id, so each row
    // needs its own. The row is captured by value because the handler runs long after this call
    // has returned.
    Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { OnChoose(row); }, buttonId);
    return sizer;
}

// Returns a reference into the game, so assigning to it changes the game's colour at once. In the
// 3D edition row 2 gives levelColors[0] and row 6 levelColors[4]; a row above 6 would run past the
// levels this dialog offers.
Colour& ChangeColorsDlg::Setting(int row) {
    switch (row) {
        case 0: return game_.backgroundColor;
        case 1: return game_.sidesColor;
#if defined(ZORVEK_3D)
        default: return game_.levelColors[row - 2];
#else
        default: return game_.sidesColor;
#endif
    }
}

wxColour ChangeColorsDlg::ChooseColour(const wxColour& initial) {
    wxColourData data;
    data.SetColour(initial);
    wxColourDialog chooser(this, &data);
    // The choice is read back from the chooser, which works on its own copy of data.
    if (chooser.ShowModal() == wxID_OK) return chooser.GetColourData().GetColour();
    return initial;
}

// A cancelled chooser hands back the old colour, and the same steps then run with it.
void ChangeColorsDlg::OnChoose(int row) {
    const wxColour chosen = ChooseColour(ToWx(Setting(row)));
    swatches_[row]->SetBackgroundColour(chosen);
    swatches_[row]->ClearBackground();
    swatches_[row]->Refresh();
    // Stored before the calls below, which update the board from the game's colours.
    Setting(row) = Colour{chosen.Red(), chosen.Green(), chosen.Blue(), 255};

#if defined(ZORVEK_3D)
    if (row == 1) DialogView::RescaleSprites(game_);
    else DialogView::ReinitDrawing(game_);
#else
    // The sprites carry the side colour; the background colour only needs
    // the board drawn again.
    if (row == 1) DialogView::RescaleSprites(game_);
    else game_.Redraw();
#endif
}
