/*
 * Builds the frame's toolbar from a fixed table, in table order. Each row joins a command id to
 * its embedded PNG picture and to the keys of its label and tip, which are looked up in the text
 * arrays the caller passes in. A tool shares its id with a menu entry, so a click reaches the same
 * EVT_MENU handler in the frame.
 */
#include "shell/toolbar.h"
#include "base/wx_utf8.h"

#include <wx/frame.h>
#include <wx/stockitem.h>
#include <wx/toolbar.h>

#include "core/language_keys.h"
#include "link/command_ids.h"
#include "link/icon_data.inc"

namespace {

struct ToolSpec {
    int id;  // 0: a separator
    int menuKey;
    int toolKey;
    const unsigned char* png;
    std::size_t pngSize;
    // Rows that leave this out get false, so their keys index menuTexts and toolTexts.
    bool extra = false;  // both keys are of the table of this version's own texts
};

// Fills png and pngSize together; sizeof gives the byte count only while the name is an array, not
// a pointer.
#define ZORVEK_ICON(name) name, sizeof name

const ToolSpec kTools[] = {
    {Cmd::LOAD_LAYOUT, Menu::LOAD_LAYOUT, Tool::T_LOAD_LAYOUT, ZORVEK_ICON(kIconLoadLayout)},
    {Cmd::NEW_GAME, Menu::NEW_GAME, Tool::T_NEW_GAME, ZORVEK_ICON(kIconNewGame)},
    {0, 0, 0, nullptr, 0},
    {Cmd::PAUSE_CHRONO, Menu::PAUSE_CHRONO, Tool::T_PAUSE_CHRONO, ZORVEK_ICON(kIconPause)},
    {Cmd::HINT, Menu::HINT, Tool::T_HINT, ZORVEK_ICON(kIconHint)},
    {Cmd::UNDO, Menu::UNDO, Tool::T_UNDO, ZORVEK_ICON(kIconUndo)},
    {Cmd::REDO, Extra::REDO, Extra::T_REDO, ZORVEK_ICON(kIconRedo), true},
    {Cmd::SHUFFLE, Menu::SHUFFLE, Tool::T_SHUFFLE, ZORVEK_ICON(kIconShuffle)},
    {0, 0, 0, nullptr, 0},
    {Cmd::USE_SOUNDS, Menu::USE_SOUNDS, Tool::T_SOUND, ZORVEK_ICON(kIconSound)},
    {Cmd::HALL_OF_FAME, Menu::HALL_OF_FAME, Tool::T_HALL_OF_FAME, ZORVEK_ICON(kIconHallOfFame)},
#if defined(ZORVEK_3D)
    {Cmd::VIEW2D, Menu::VIEW2D, Tool::T_VIEW2D, ZORVEK_ICON(kIconView2D)},
#endif
    {0, 0, 0, nullptr, 0},
    {Cmd::HELP_FILE, Menu::HELP_FILE, Tool::T_HELP_FILE, ZORVEK_ICON(kIconHelp)},
    {Cmd::HELP_ABOUT, Menu::HELP_ABOUT, Tool::T_HELP_ABOUT, ZORVEK_ICON(kIconAbout)},
    {Cmd::EXIT, Menu::EXIT, Tool::T_EXIT, ZORVEK_ICON(kIconExit)},
};

#undef ZORVEK_ICON


}  // namespace

wxBitmap BitmapFromPng(const unsigned char* data, std::size_t size) {
    return wxBitmap::NewFromPNGData(data, size);
}

wxToolBar* CreateGameToolBar(wxFrame* frame, const std::string menuTexts[], const std::string toolTexts[],
                             const std::string extraTexts[]) {
    wxToolBar* bar = frame->CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxNO_BORDER,
                                          Cmd::TOOLBAR, "toolbar");
    if (!bar) return nullptr;
    bool sized = false;
    for (const ToolSpec& tool : kTools) {
        // Must come before the icon and texts are looked up: a separator has a null picture, and
        // its zero keys are only fillers.
        if (tool.id == 0) {
            bar->AddSeparator();
            continue;
        }
        const wxBitmap icon = BitmapFromPng(tool.png, tool.pngSize);
        // The first picture that decodes sets the size for the whole bar; one that fails leaves
        // the choice to the next.
        if (!sized && icon.IsOk()) {
            bar->SetToolBitmapSize(icon.GetSize());
            sized = true;
        }
        // The menu text carries its mnemonic and shortcut ("&Hint\tH"),
        // which mean nothing on a tool.
        const std::string& label = tool.extra ? extraTexts[tool.menuKey] : menuTexts[tool.menuKey];
        // The Redo row, for instance, takes its tip from extraTexts[Extra::T_REDO]; the same
        // number in toolTexts would belong to another table.
        const std::string& tip = tool.extra ? extraTexts[tool.toolKey] : toolTexts[tool.toolKey];
        bar->AddTool(tool.id, wxStripMenuCodes(FromUtf8(label)), icon, wxNullBitmap, wxITEM_NORMAL, FromUtf8(tip),
                     wxEmptyString);
    }
    // Lays out the tools added so far, so it has to follow the loop.
    bar->Realize();
    return bar;
}
