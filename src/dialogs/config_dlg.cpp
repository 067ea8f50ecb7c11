/*
 * Builds the options dialog from the game's current settings and carries changes back along two
 * paths. The spin controls and the fit check box are bound to handlers that write to the game and
 * mostly redraw through DialogView straight away; the remaining controls are kept as members and
 * read together in OnOK. The constructor and OnOK form a pair: a slider scale or list text used to
 * fill a control has to be undone the same way when it is read. ZORVEK_3D decides which controls
 * exist, so members of the other edition's controls stay null.
 */
#include "dialogs/config_dlg.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogs/dialog_layout.h"
#include "dialogs/dialog_text.h"
#include "link/program_icons.h"

namespace {
// A spin control that starts out empty and then shows value within [low, high].
wxSpinCtrl* MakeSpin(wxWindow* parent, int id, int value, int low, int high) {
    auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                100, 0);
    // The range has to come before the value: a delay of 500 would not fit the 0 to 100 the
    // control was created with.
    spin->SetRange(low, high);
    spin->SetValue(value);
    return spin;
}

// The boxes share one width, so that their frames line up.
wxSizerFlags Box() { return wxSizerFlags(0).Border(wxALL, 6).Expand(); }
}  // namespace

// The game is held by reference and written to by the handlers, so it must outlive the dialog.
ConfigDlg::ConfigDlg(wxWindow* parent, const wxString& caption, DialogGame& game)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      game_(game) {
    SetIcons(ProgramIcons());
    SetTitle(LabelText(game, Label::CONFIGCAPTION));
    auto* top = new wxBoxSizer(wxVERTICAL);

    // The delay box is built first in both editions; where it goes differs.
    auto* delayBox = new wxStaticBoxSizer(
        new wxStaticBox(this, ID_DELAY_BOX, LabelText(game, Label::REMOVETILEDELAY)), wxHORIZONTAL);
    // The control's parent is the static box, not the dialog, as the toolkit expects of controls
    // inside a box. Spin events are command events and still climb to the dialog, where they are
    // bound by id.
    delaySpin_ = MakeSpin(delayBox->GetStaticBox(), ID_DELAY, game.removeTileTime, 0, kMaxDelay);
    delayBox->Add(delaySpin_, Item(4));
    delayBox->Add(new wxStaticText(delayBox->GetStaticBox(), ID_MILLISECONDS, LabelText(game, Label::MILLISECONDS)),
                  Item(4));
    Bind(wxEVT_SPINCTRL, &ConfigDlg::OnDelayStep, this, ID_DELAY);

#if defined(ZORVEK_3D)
    top->Add(delayBox, Box());

    auto* tiltBox = new wxStaticBoxSizer(wxVERTICAL, this);
    wxWindow* tilt = tiltBox->GetStaticBox();
    moveBoardCheck_ = new wxCheckBox(tilt, ID_MOVE_BOARD, LabelText(game, Label::MOVEBOARD));
    moveBoardCheck_->SetValue(game.moveBoard);
    tiltBox->Add(moveBoardCheck_, Item(4));
    auto* tiltRow = new wxBoxSizer(wxHORIZONTAL);
    tiltRow->Add(new wxStaticText(tilt, wxID_ANY, LabelText(game, Label::ROTATIONANGLE)), Item(2));
    // The slider holds whole tenths, so an angle of 0.7 shows as 7 and OnOK turns 7 back into 0.7.
    // Rounding rather than truncating keeps a product just under a whole number from losing a
    // step.
    rotationSlider_ = new wxSlider(tilt, ID_ROTATION, static_cast<int>(std::lround(game.rotationAngle * 10)), 0, 10);
    tiltRow->Add(rotationSlider_, Item(2));
    tiltBox->Add(tiltRow, Item(4));
    top->Add(tiltBox, Box());

    auto* bumpBox = new wxStaticBoxSizer(wxVERTICAL, this);
    wxWindow* bump = bumpBox->GetStaticBox();
    bumpMappingCheck_ = new wxCheckBox(bump, ID_BUMP_MAPPING, LabelText(game, Label::BUMPMAPPING));
    bumpMappingCheck_->SetValue(game.bumpMapping);
    bumpBox->Add(bumpMappingCheck_, Item(4));
    auto* bumpRow = new wxBoxSizer(wxHORIZONTAL);
    bumpRow->Add(new wxStaticText(bump, wxID_ANY, LabelText(game, Label::BUMPTRANSLATE)), Item(2));
    // Here a step is a thousandth: 0.025 shows as 25, and the right end, 50, stands for 0.05.
    bumpOffsetSlider_ =
        new wxSlider(bump, ID_BUMP_OFFSET, static_cast<int>(std::lround(game.bumpTranslate * 1000)), 0, 50);
    bumpRow->Add(bumpOffsetSlider_, Item(2));
    bumpBox->Add(bumpRow, Item(4));
    top->Add(bumpBox, Box());

    // OnOK recognises the choice by the number in these texts, so a changed or added entry needs a
    // matching test there.
    const wxString sizes[] = {"64x64 pixels", "128x128 pixels", "256x256 pixels"};
    auto* textureRow = new wxBoxSizer(wxHORIZONTAL);
    textureRow->Add(new wxStaticText(this, ID_TEXTURE_LABEL, LabelText(game, Label::TEXTURESIZE)),
                    Item(2));
    // The first entry is the starting value. A stored size that is none of the three leaves it
    // showing, and OK then stores 64.
    textureSizeBox_ = new wxComboBox(this, ID_TEXTURE_SIZE, sizes[0], wxDefaultPosition, wxDefaultSize, 3, sizes,
                                     wxCB_READONLY);
    if (game.textureSize == 64) textureSizeBox_->SetSelection(0);
    if (game.textureSize == 128) textureSizeBox_->SetSelection(1);
    if (game.textureSize == 256) textureSizeBox_->SetSelection(2);
    textureRow->Add(textureSizeBox_, Item(2));
    top->Add(textureRow, Item(4));

    const wxString samples[] = {"x2", "x4", "x8"};
    auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
    multisampleCheck_ = new wxCheckBox(this, ID_MULTISAMPLE, LabelText(game, Label::MULTISAMPLE));
    multisampleCheck_->SetValue(game.multiSample);
    sampleRow->Add(multisampleCheck_, Item(2));
    // The starting value is the last entry, so a stored count other than 2, 4 or 8 shows as x8.
    sampleCountBox_ =
        new wxComboBox(this, ID_SAMPLES, samples[2], wxDefaultPosition, wxDefaultSize, 3, samples, wxCB_READONLY);
    if (game.nbSamples == 2) sampleCountBox_->SetSelection(0);
    if (game.nbSamples == 4) sampleCountBox_->SetSelection(1);
    if (game.nbSamples == 8) sampleCountBox_->SetSelection(2);
    sampleRow->Add(sampleCountBox_, Item(2));
    // Without multisampling the choice shows but cannot be changed; OK still stores it.
    multisampleCheck_->Enable(DialogView::HasMultisample(game));
    sampleCountBox_->Enable(DialogView::HasMultisample(game));
    top->Add(sampleRow, Item(4));
#else
    // Start at the stored size even when it lies outside the spin's range;
    // only a step of the spin stores a new one.
    auto* borderBox =
        new wxStaticBoxSizer(new wxStaticBox(this, ID_BORDER_BOX, LabelText(game, Label::BORDERSIZE)), wxHORIZONTAL);
    borderBox->Add(MakeSpin(borderBox->GetStaticBox(), ID_BORDER, game.borderSize, SettingDefaults::kMinBorderSize, SettingDefaults::kMaxBorderSize), Item(4));
    auto* shadowBox =
        new wxStaticBoxSizer(new wxStaticBox(this, ID_SHADOW_BOX, LabelText(game, Label::SHADOWSIZE)), wxHORIZONTAL);
    shadowBox->Add(MakeSpin(shadowBox->GetStaticBox(), ID_SHADOW, game.shadowSize, SettingDefaults::kMinShadowSize, SettingDefaults::kMaxShadowSize), Item(4));
    Bind(wxEVT_SPINCTRL, &ConfigDlg::OnBorderSize, this, ID_BORDER);
    Bind(wxEVT_SPINCTRL, &ConfigDlg::OnShadowSize, this, ID_SHADOW);
    top->Add(borderBox, Box());
    top->Add(shadowBox, Box());
    top->Add(delayBox, Box());
#endif

    // Like the spins, it shows on the board at once and stays as set.
    auto* fitBoard = new wxCheckBox(this, ID_FIT_BOARD, FromUtf8(game.ExtraTexts[Extra::FITBOARD]));
    fitBoard->SetValue(game.preferences.fitBoard);
    top->Add(fitBoard, Item(4));
    // The id limits this handler to the one check box; the others send the same event type and
    // must wait for OK. The event carries the new state, so the control needs no member.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        game_.preferences.fitBoard = event.IsChecked();
        DialogView::FitBoard(game_);
    }, ID_FIT_BOARD);

    removalEffectCheck_ = new wxCheckBox(this, ID_REMOVAL_EFFECT, LabelText(game, Label::REMOVALEFFECT));
    removalEffectCheck_->SetValue(game.removalEffect);
    top->Add(removalEffectCheck_, Item(4));

    auto* ok = new wxButton(this, wxID_OK, LabelText(game, Label::OK));
    ok->SetDefault();
    top->Add(ok, wxSizerFlags(0).Border(wxALL, 10).Center());
    // OnOK does not skip the event, so the toolkit's own OK handling does not run after it and
    // OnOK has to end the dialog itself.
    Bind(wxEVT_BUTTON, &ConfigDlg::OnOK, this, wxID_OK);
    // Without a Cancel button the toolkit would let the close box and Escape
    // press OK; they must leave the check boxes unconfirmed instead.
    SetEscapeId(wxID_NONE);
    // The hook sees a key before the focused control does, so Escape also works from within a spin
    // control. Other keys must be skipped, or nothing typed would reach the controls.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) Close();
        else event.Skip();
    });

    // GTK does not count a box's label in its size: a long translation would
    // be cut at the box's edge.
    for (wxWindow* child : GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
            // The extra 32 units leave room for the frame around the label: at standard scale a
            // label 200 pixels wide asks for 232.
            const int labelWidth = box->GetTextExtent(box->GetLabel()).x + FromDIP(32);
            // Only the width gets a minimum; -1 leaves the height to the contents.
            if (wxSizer* sizer = box->GetContainingSizer()) sizer->SetMinSize(wxSize(labelWidth, -1));
        }
    }
    // Fitting comes after the minimum widths so that they count, and before centring, which needs
    // the final size.
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

// Uses the control's new position only as a direction. With a delay of 250, an arrow click to 251
// gives 350 and one to 249 gives 150; typing 900 also gives just 350. An equal position changes
// nothing, and a step down from 50 is clamped to 0.
void ConfigDlg::OnDelayStep(wxSpinEvent& event) {
    // Whatever step the control made, the delay moves by a whole step, and
    // it never leaves the range the control offers.
    const int position = event.GetPosition();
    int delay = game_.removeTileTime;
    if (delay > position) delay -= kDelayStep;
    else if (delay < position) delay += kDelayStep;
    game_.removeTileTime = std::clamp(delay, 0, kMaxDelay);
    // The control still shows the position it moved to, say 251, so the real delay is written
    // back. SetValue sends no spin event, so this does not call the handler again.
    delaySpin_->SetValue(game_.removeTileTime);
}

#if !defined(ZORVEK_3D)
// Unlike the delay, the position is taken as it is. The size must be stored before the sprites are
// rebuilt, since the redraw shows the result at once.
void ConfigDlg::OnBorderSize(wxSpinEvent& event) {
    game_.borderSize = event.GetPosition();
    DialogView::RescaleSprites(game_);
}

void ConfigDlg::OnShadowSize(wxSpinEvent& event) {
    game_.shadowSize = event.GetPosition();
    DialogView::RescaleSprites(game_);
}
#endif

// Copies the controls that have waited for confirmation into the game, then ends the modal loop.
// Closing the dialog another way skips all of this.
void ConfigDlg::OnOK(wxCommandEvent&) {
#if defined(ZORVEK_3D)
    game_.moveBoard = moveBoardCheck_->GetValue();
    game_.rotationAngle = rotationSlider_->GetValue() * 0.1f;
    game_.bumpMapping = bumpMappingCheck_->GetValue();
    game_.bumpTranslate = bumpOffsetSlider_->GetValue() * 0.001f;

    const wxString size = textureSizeBox_->GetValue();
    // The old size is remembered so that the textures are loaded again only when the choice really
    // changed.
    const int oldSize = game_.textureSize;
    // Each number occurs in just one of the list's texts, so at most one of these tests holds and
    // their order does not matter.
    if (size.Contains("64")) game_.textureSize = 64;
    if (size.Contains("128")) game_.textureSize = 128;
    if (size.Contains("256")) game_.textureSize = 256;
    if (game_.textureSize != oldSize) DialogView::ReloadTextures(game_);
    // The scene is rebuilt on every OK, after the tilt, relief and texture settings are stored and
    // any new textures are loaded.
    DialogView::PlaceTiles(game_);

    game_.multiSample = multisampleCheck_->GetValue();
    const wxString samples = sampleCountBox_->GetValue();
    if (samples == "x2") game_.nbSamples = 2;
    if (samples == "x4") game_.nbSamples = 4;
    if (samples == "x8") game_.nbSamples = 8;
#endif
    game_.removalEffect = removalEffectCheck_->GetValue();
    // Ends the ShowModal call, so it comes after the last setting is stored; the dialog must have
    // been shown modally.
    EndModal(wxID_OK);
}
