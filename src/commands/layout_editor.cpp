// The layout editor's commands: entering and leaving it, clearing the layout
// being built and saving a layout, from the editor or from play. Placing and
// removing tiles is the view's hit test.

#include <cstring>

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "commands/zorvek_ui.h"
#include "base/wx_utf8.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "link/command_ids.h"
#include "core/data_folders.h"

namespace {

constexpr long kWarning = wxOK | wxICON_EXCLAMATION;

// The toolbar's commands that act on a game: there is none while editing.
constexpr int kGameTools[] = {Cmd::NEW_GAME, Cmd::PAUSE_CHRONO, Cmd::HINT,         Cmd::UNDO,
                              Cmd::REDO,     Cmd::SHUFFLE,      Cmd::LOAD_LAYOUT, Cmd::HALL_OF_FAME};

// ".zvl", the layout pattern without its "*".
const std::string kLayoutExtension = ZorvekFiles::kLayoutFilter + 1;

// A name typed by the player or chosen in the file dialog names a file in the
// layout folder and nothing else: no folder part, no way up and out of it.
bool IsLayoutName(const std::string& name) {
    return IsPlainFileName(name) && name.find("..") == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

void ZorvekUI::EditLayout() {
    editorMode = !editorMode;
    // Filled before the pause below redraws, so that the old grid never shows.
    if (editorMode) {
        std::memcpy(editor.mask, board.mask, sizeof editor.mask);
        RenumberEditorGrid();
        StopSolver();
    }
    // Pauses a running game for the time of the editing and resumes it after.
    PauseChrono();
    for (int id : kGameTools) link.EnableTool(id, !editorMode);
    if (editorMode) {
        AttachEditorBar();
        link.EnableInEditorBar(Cmd::SAVE_LAYOUT, false);
    } else {
        link.AttachMainBar();
        // On the layout just saved, if one was.
        NewGame();
    }
    UpdateStatusText();
    Redraw();
}

void ZorvekUI::NewLayout() {
    if (!editorMode) return;
    editor.Clear();
    RenumberEditorGrid();
    link.EnableInEditorBar(Cmd::SAVE_LAYOUT, false);
    UpdateStatusText();
    Redraw();
}

void ZorvekUI::SaveLayoutFile() {
    std::string name;
    if (editorMode) {
        // Its menu entry is disabled then; a layout of another size would
        // give no game.
        if (editor.count != kTileCount) return;
        wxTextEntryDialog dialog(link.Frame(), FromUtf8(LabelTexts[Label::ENTERLAYOUT]),
                                 FromUtf8(title), wxString(), wxOK | wxCANCEL | wxCENTRE);
        dialog.CentreOnScreen();
        if (dialog.ShowModal() != wxID_OK) return;
        name = ToUtf8(dialog.GetValue());
    } else if (link.ChooseFile(board.playerLayoutFolder.empty() ? board.layoutFolder : board.playerLayoutFolder, name,
                               ZorvekFiles::kLayoutFilter, LabelTexts[Label::FilterLayout],
                               WindowLink::FileMode::Save, title)) {
        // Layouts live in the layout folder, where the menu lists them.
        name = FileNameOf(name);
    } else {
        return;
    }

    bool written = false;
    std::string file = name;
    if (IsLayoutName(name)) {
        file = ReplaceExtension(name, kLayoutExtension);
        // Layouts are written to the player's folder only.
        if (!board.playerLayoutFolder.empty()) DataFolders::MakeFolder(board.playerLayoutFolder);
        if (editorMode) {
            editor.layoutFolder = board.layoutFolder;
            editor.playerLayoutFolder = board.playerLayoutFolder;
            editor.layoutFile = file;
            written = editor.SaveLayout();
        } else {
            // The board's name goes with its game until the file exists.
            const std::string previous = board.layoutFile;
            board.layoutFile = file;
            written = board.SaveLayout();
            if (!written) board.layoutFile = previous;
        }
    }
    if (written) {
        board.layoutFile = file;
    } else {
        // The current layout keeps its name: a name whose file was never
        // written would make the next start deal on nothing.
        ShowMessage(file + " : " + MessageTexts[Message::MesWriteError], kWarning);
    }

    BuildMenus();
    CheckFileInMenu(board.layoutFile, Cmd::LAYOUT_FIRST, layoutFiles);
    UpdateTitle();
    if (editorMode) {
        // Leaving the editor deals on the board's layout: the one just saved.
        if (written) board.LoadLayout();
        AttachEditorBar();
        link.EnableInEditorBar(Cmd::SAVE_LAYOUT, editor.count == kTileCount);
    }
}

void ZorvekUI::OnEditorChanged() {
    link.EnableInEditorBar(Cmd::SAVE_LAYOUT, editor.count == kTileCount);
    // The status bar counts the tiles placed.
    UpdateStatusText();
}

void ZorvekUI::RenumberEditorGrid() {
    editor.Renumber();
#if defined(ZORVEK_3D)
    PlaceTiles(editor);
#endif
}
