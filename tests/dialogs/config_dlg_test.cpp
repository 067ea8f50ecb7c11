// The options dialog of the 2D edition.

#include <cstring>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include "dialog_fixture.h"
#include "dialogs/config_dlg.h"

namespace {

// Hands the dialog a spin event as if the control had moved to position. Only the event carries
// that number; the control's own value is not set here. ProcessWindowEvent runs the handlers
// before it returns, so callers can check the result on the next line.
void SendSpin(wxWindow* dialog, int id, int position) {
    auto* spin = wxStaticCast(dialog->FindWindow(id), wxSpinCtrl);
    wxSpinEvent event(wxEVT_SPINCTRL, id);
    event.SetEventObject(spin);
    event.SetPosition(position);
    spin->ProcessWindowEvent(event);
}

// Returns a copy, because the next redraw writes into the game's own buffer and would change a
// mere reference too.
std::vector<unsigned char> Pixels(const PixelImage& image) {
    return std::vector<unsigned char>(image.Pixels(), image.Pixels() + image.Size());
}

using ConfigDialog = DialogFixture;

// Only the direction of the move counts, and the step starts from the stored delay, not from the
// position. Stored 10050 with position 9999 gives 10050 - 100 = 9950; stored 50 with 49 would give
// -50 and is held at 0.
TEST_F(ConfigDialog, DelayMovesByWholeStepsWithinTheSpinRange) {
    struct Case {
        int stored, position, expected;
    } const cases[] = {
        {500, 501, 600},      // one step up of the control
        {500, 499, 400},      // one step down
        {500, 500, 500},      // no change
        {500, 750, 600},      // a typed value still moves one step
        {50, 49, 0},          // not a multiple of 100: stops at 0
        {9950, 9951, 10000},  // and at the top of the range
        {10050, 9999, 9950},  // a stored value above the range steps back in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.position);
        game.removeTileTime = c.stored;
        // A new dialog per case, built after the delay is stored, so that no case inherits the
        // control state of the one before.
        ConfigDlg dialog(frame, wxEmptyString, game);
        SendSpin(&dialog, ConfigDlg::ID_DELAY, c.position);
        EXPECT_EQ(game.removeTileTime, c.expected);
        EXPECT_EQ(wxStaticCast(dialog.FindWindow(ConfigDlg::ID_DELAY), wxSpinCtrl)->GetValue(), c.expected);
    }
}

// The real control, clicked and keyed, inside the modal loop; then the close
// box: the delay stays, the unconfirmed check box does not.
TEST_F(ConfigDialog, ArrowsStepTheDelayByHundredAndTheCloseBoxKeepsIt) {
    game.removeTileTime = 500;
    game.removalEffect = true;
    ConfigDlg dialog(frame, wxEmptyString, game);
    auto* spin = wxStaticCast(dialog.FindWindow(ConfigDlg::ID_DELAY), wxSpinCtrl);
    int afterUp = -1, afterKeys = -1;
    // The steps must be queued before ShowModal, which blocks until the dialog closes; its event
    // loop then runs them. The -1 start values are no possible delay, so they would show that the
    // steps did not run.
    dialog.CallAfter([&] {
        Flush();
        wxUIActionSimulator sim;
        // GTK draws the "+" button at the right end of the spin control.
        const wxSize size = spin->GetSize();
        // The simulator moves the real pointer and wants screen coordinates, hence the conversion.
        sim.MouseMove(spin->ClientToScreen(wxPoint(size.x - 6, size.y / 2)));
        sim.MouseClick();
        Flush();
        afterUp = game.removeTileTime;
        spin->SetFocus();
        Flush();
        // Two steps down from the 600 reached by the click: 600, 500, 400.
        sim.Char(WXK_DOWN);
        sim.Char(WXK_DOWN);
        Flush();
        afterKeys = game.removeTileTime;
        // SetValue sends no event, so just the box changes and the game's setting is still
        // untouched when the dialog closes.
        wxStaticCast(dialog.FindWindow(ConfigDlg::ID_REMOVAL_EFFECT), wxCheckBox)->SetValue(false);
        dialog.Close();
    });
    dialog.ShowModal();
    EXPECT_EQ(afterUp, 600);
    EXPECT_EQ(afterKeys, 400);
    EXPECT_EQ(game.removeTileTime, 400);
    EXPECT_TRUE(game.removalEffect);
}

TEST_F(ConfigDialog, OkStoresTheRemovalEffect) {
    game.removalEffect = true;
    ConfigDlg dialog(frame, wxEmptyString, game);
    dialog.CallAfter([&] {
        wxStaticCast(dialog.FindWindow(ConfigDlg::ID_REMOVAL_EFFECT), wxCheckBox)->SetValue(false);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(dialog.FindWindow(wxID_OK));
        // The command event climbs from the button to the dialog, whose OK handling ends the modal
        // loop and gives ShowModal its result.
        dialog.FindWindow(wxID_OK)->ProcessWindowEvent(click);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FALSE(game.removalEffect);
}

// The member pointers let one loop check both spins: the setting in the game, its copy in the tile
// images and the redrawn board.
TEST_F(ConfigDialog, BorderAndShadowSpinsRedrawTheBoardWhileOpen) {
    struct Case {
        int id;
        std::int32_t Zorvek::*setting;
        int TileImages::*spriteSetting;
        int value;
    } const cases[] = {
        {ConfigDlg::ID_BORDER, &Zorvek::borderSize, &TileImages::borderSize, 9},
        {ConfigDlg::ID_SHADOW, &Zorvek::shadowSize, &TileImages::shadowSize, 22},
    };
    ConfigDlg dialog(frame, wxEmptyString, game);
    dialog.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Compose the board with the present settings first; otherwise the buffers could differ
        // merely because the earlier one was out of date.
        game.DrawBoard();
        const std::vector<unsigned char> before = Pixels(game.backBuffer);
        SendSpin(&dialog, c.id, c.value);
        EXPECT_EQ(game.*c.setting, c.value);
        EXPECT_EQ(game.tileImages.*c.spriteSetting, c.value);
        EXPECT_NE(Pixels(game.backBuffer), before) << "the board was not drawn again";
    }
    dialog.Hide();
}

// The check box shows the fitted or the whole-grid faces at once.
TEST_F(ConfigDialog, FitTheBoardResizesTheFacesAtOnce) {
    game.preferences.fitBoard = true;
    // The sprites have to be rebuilt after the preference is set, or the width noted next would
    // belong to the old mode.
    game.RebuildSprites();
    const int fitted = game.tileImages.FaceWidth();
    ConfigDlg dialog(frame, wxEmptyString, game);
    auto* box = wxStaticCast(dialog.FindWindow(ConfigDlg::ID_FIT_BOARD), wxCheckBox);
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(box->GetLabel(), "Fit the board to the window");
    // The dialog opens with the box ticked, so off and then on makes both passes a real change.
    for (bool on : {false, true}) {
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, ConfigDlg::ID_FIT_BOARD);
        click.SetEventObject(box);
        click.SetInt(on);
        box->ProcessWindowEvent(click);
        EXPECT_EQ(game.preferences.fitBoard, on);
        if (on) EXPECT_EQ(game.tileImages.FaceWidth(), fitted);
        else EXPECT_EQ(game.tileImages.ScaledSize(), game.tileImages.SizeForWindow(game.canvasWidth, game.canvasHeight));
    }
    // The grid is nine faces wide, so a ninth of its width is one face. It must be smaller than
    // the fitted face, or the loop above could pass with both modes giving the same size.
    EXPECT_LT(game.tileImages.SizeForWindow(game.canvasWidth, game.canvasHeight).width / 9, fitted);
}

// In German the delay box's label was cut, and the French one touched the
// frame: every box is at least as wide as its label.
TEST_F(ConfigDialog, EveryBoxHoldsItsLabelInEveryLanguage) {
    for (const char* language : {"Deutsch.txt", "Français.txt", "English.txt"}) {
        SCOPED_TRACE(language);
        // Load the texts before the dialog is built; going on after a failure would measure the
        // labels of another language.
        ASSERT_TRUE(game.LoadLanguageFile(language));
        ConfigDlg dialog(frame, "ignored", game);
        int boxes = 0;
        for (wxWindow* child : dialog.GetChildren()) {
            auto* box = dynamic_cast<wxStaticBox*>(child);
            if (box == nullptr || box->GetLabel().empty()) continue;
            ++boxes;
            // The label needs more than 16 pixels to spare: one of 120 pixels asks for a box of at
            // least 137.
            EXPECT_GT(box->GetSize().x, box->GetTextExtent(box->GetLabel()).x + 16) << box->GetLabel();
            EXPECT_LE(box->GetRect().GetRight(), dialog.GetClientSize().x) << box->GetLabel();
        }
        // Without this the test would pass if the loop had found no labelled box.
        EXPECT_GT(boxes, 0);
    }
}

TEST_F(ConfigDialog, ShowsOnlyTheControlsOfThe2DEdition) {
    ConfigDlg dialog(frame, "ignored", game);
    // The caption handed to the constructor does not show; the title comes from the language
    // texts.
    EXPECT_EQ(dialog.GetTitle(), "Preferences");
    for (int id : {ConfigDlg::ID_DELAY, ConfigDlg::ID_BORDER, ConfigDlg::ID_SHADOW, ConfigDlg::ID_REMOVAL_EFFECT,
                   ConfigDlg::ID_FIT_BOARD})
        EXPECT_NE(dialog.FindWindow(id), nullptr) << id;
    // The casts give the list one element type, since wxID_CANCEL belongs to a different enum than
    // the dialog's ids.
    for (int id : {int(ConfigDlg::ID_MOVE_BOARD), int(ConfigDlg::ID_ROTATION), int(ConfigDlg::ID_TEXTURE_SIZE),
                   int(ConfigDlg::ID_MULTISAMPLE), int(ConfigDlg::ID_SAMPLES), int(wxID_CANCEL)})
        EXPECT_EQ(dialog.FindWindow(id), nullptr) << id;
}

}  // namespace
