#pragma once

// The options dialog: the delay before a matched pair leaves the board, the
// removal effect, and the settings of the edition's view (tile border and
// shadow sizes in the 2D edition; tilt, relief, texture size and
// multisampling in the 3D edition).
//
// The spin controls and "fit the board to the window" change the game at
// once and show on the board while the dialog is open; they stay changed
// however the dialog is closed. Everything else reaches the settings only
// through OK.
// There is no Cancel.
//
// Use from the frame:
//     { ConfigDlg dlg(this, wxEmptyString, game); dlg.ShowModal(); }
//     game.Redraw();

#include <wx/dialog.h>

#include "dialogs/dialog_game.h"

class wxCheckBox;
class wxComboBox;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxCommandEvent;

class ConfigDlg : public wxDialog {
public:
    enum {
        ID_DELAY_BOX = 10701,
        ID_DELAY = 10702,
        ID_MILLISECONDS = 10703,
        ID_BORDER_BOX = 10704,
        ID_BORDER = 10705,
        ID_SHADOW_BOX = 10707,
        ID_SHADOW = 10708,
        ID_MOVE_BOARD = 10710,
        ID_TEXTURE_LABEL = 10711,
        ID_TEXTURE_SIZE = 10712,
        ID_BUMP_MAPPING = 10713,
        ID_ROTATION = 10714,
        ID_BUMP_OFFSET = 10715,
        ID_REMOVAL_EFFECT = 10716,
        ID_MULTISAMPLE = 10717,
        ID_SAMPLES = 10718,
        ID_FIT_BOARD = 10719,
    };

    // The largest delay the dialog sets or accepts, in milliseconds.
    static constexpr int kMaxDelay = SettingDefaults::kMaxRemoveTileTime;
    static constexpr int kDelayStep = 100;

    // caption is replaced by the language's caption of the dialog.
    ConfigDlg(wxWindow* parent, const wxString& caption, DialogGame& game);

private:
    void OnDelayStep(wxSpinEvent& event);
    void OnOK(wxCommandEvent& event);
#if !defined(ZORVEK_3D)
    void OnBorderSize(wxSpinEvent& event);
    void OnShadowSize(wxSpinEvent& event);
#endif

    DialogGame& game_;
    wxSpinCtrl* delaySpin_ = nullptr;
    wxCheckBox* moveBoardCheck_ = nullptr;
    wxSlider* rotationSlider_ = nullptr;
    wxCheckBox* bumpMappingCheck_ = nullptr;
    wxSlider* bumpOffsetSlider_ = nullptr;
    wxComboBox* textureSizeBox_ = nullptr;
    wxCheckBox* removalEffectCheck_ = nullptr;
    wxCheckBox* multisampleCheck_ = nullptr;
    wxComboBox* sampleCountBox_ = nullptr;
};
