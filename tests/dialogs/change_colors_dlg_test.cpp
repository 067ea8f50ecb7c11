// The colours dialog of the 2D edition, with the colour chooser answered by
// the hook.

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/panel.h>

#include "colour_picking.h"
#include "dialog_fixture.h"
#include "dialogs/change_colors_dlg.h"

namespace {

using ColoursDialog = DialogFixture;

// Gives the swatch colour as uppercase hex, so 10, 20, 30 reads "#0A141E".
std::string Rgb(wxWindow* swatch) {
    return swatch->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

TEST_F(ColoursDialog, ChosenColourIsStoredShownAndDrawnAtOnce) {
    game.backgroundFile.clear();  // the background colour is what the board shows
    // The alpha of 0 differs from the 255 expected after the pick, so the check below also covers
    // alpha.
    game.backgroundColor = Colour{10, 20, 30, 0};
    game.sidesColor = Colour{200, 100, 50, 255};
    PickingDialog dialog(frame, game, wxColour(1, 2, 3));
    ASSERT_EQ(Rgb(dialog.Swatch(0)), "#0A141E");
    Click(&dialog, ChangeColorsDlg::ID_BACKGROUND);
    EXPECT_EQ(dialog.offered.GetAsString(wxC2S_HTML_SYNTAX), "#0A141E");
    EXPECT_EQ(game.backgroundColor, (Colour{1, 2, 3, 255}));
    EXPECT_EQ(Rgb(dialog.Swatch(0)), "#010203");
    // The test asks for no redraw itself: the click alone has to bring the new colour into the
    // back buffer.
    EXPECT_EQ(game.backBuffer.GetPixel(0, 0), (PixelRgba{1, 2, 3, 255}));

    // The same dialog serves for the second row; pick is read anew each time a colour is asked
    // for.
    dialog.pick = wxColour(0, 90, 180);
    Click(&dialog, ChangeColorsDlg::ID_SIDES);
    EXPECT_EQ(dialog.offered.GetAsString(wxC2S_HTML_SYNTAX), "#C86432");
    EXPECT_EQ(game.sidesColor, (Colour{0, 90, 180, 255}));
    EXPECT_EQ(game.tileImages.sideColour, (PixelRgba{0, 90, 180, 255})) << "sprites not rebuilt";
}

TEST_F(ColoursDialog, CancelledChooserKeepsTheColourButStillApplies) {
    // Alpha 7 tells a cancelled choice from an untouched setting: red, green and blue stay, but
    // the colour is stored again with alpha 255.
    game.sidesColor = Colour{200, 100, 50, 7};
    // Black differs from the setting, so finding 200, 100, 50 here afterwards proves that the
    // colour was applied despite the cancel.
    game.tileImages.sideColour = PixelRgba{0, 0, 0, 255};
    ChangeColorsDlg dialog(frame, wxEmptyString, game);
    // The real chooser, cancelled.
    DialogHook hook([](wxDialog* d) { return dynamic_cast<wxColourDialog*>(d) ? int(wxID_CANCEL) : int(wxID_OK); });
    Click(&dialog, ChangeColorsDlg::ID_SIDES);
    // Exactly one dialog was opened, so the outcome does come from a cancelled chooser.
    EXPECT_EQ(hook.entered, 1);
    EXPECT_EQ(game.sidesColor, (Colour{200, 100, 50, 255}));
    EXPECT_EQ(Rgb(dialog.Swatch(1)), "#C86432");
    EXPECT_EQ(game.tileImages.sideColour, (PixelRgba{200, 100, 50, 255}));
}

TEST_F(ColoursDialog, The2DEditionHasNoLevelRows) {
    ChangeColorsDlg dialog(frame, wxEmptyString, game);
    EXPECT_EQ(dialog.GetTitle(), "Colours");
    EXPECT_NE(dialog.FindWindow(ChangeColorsDlg::ID_SIDES_SWATCH), nullptr);
    // FindWindow returns null for an id no child has, which shows that these controls were never
    // created and not just hidden.
    EXPECT_EQ(dialog.FindWindow(ChangeColorsDlg::ID_LEVEL_BOX), nullptr);
    EXPECT_EQ(dialog.FindWindow(ChangeColorsDlg::ID_LEVEL0), nullptr);
}

}  // namespace
