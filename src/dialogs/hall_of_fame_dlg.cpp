#include "dialogs/hall_of_fame_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "dialogs/dialog_text.h"
#include "link/program_icons.h"

namespace {
// Zero hints or shuffles leave the cell blank, so that a clean game stands out.
wxString CountText(int count) { return count == 0 ? wxString() : wxString::Format("%d", count); }

// A name as long as the file allows (64 KiB) would stretch the table past
// the screen; the rest of such a name is left out of the table only.
wxString ShownName(const std::string& name) {
    const wxString text = FromUtf8(name);
    return text.length() <= HallOfFameDlg::kNameLength ? text : text.Left(HallOfFameDlg::kNameLength - 1) + L"\u2026";
}

// The name goes into one line of the settings file and into the hall of
// fame: a pasted line break would start a new settings line.
wxString OneLine(wxString name) {
    for (auto it = name.begin(); it != name.end(); ++it)
        if (*it < 0x20 || *it == 0x7f) *it = ' ';
    return name;
}
}  // namespace

HallOfFameDlg::HallOfFameDlg(wxWindow* parent, const wxString& caption, const Zorvek& game)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    SetIcons(ProgramIcons());
    SetTitle(LabelText(game, Label::HALLFAMECAPTION));

    auto* table = new wxStaticBoxSizer(wxHORIZONTAL, this);
    wxWindow* box = table->GetStaticBox();
    const int headers[4] = {Label::HALLFAMENAME, Label::HALLFAMETIME, Label::HALLFAMEHINT, Label::HALLFAMESHUFFLE};
    // Blank cells must keep the height of a line, or the rows of the four
    // columns would drift apart.
    const int lineHeight = box->GetCharHeight();

    for (int column = 0; column < 4; ++column) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* header = new wxStaticText(box, wxID_ANY, LabelText(game, headers[column]));
        header->SetFont(header->GetFont().Bold());
        sizer->Add(header, wxSizerFlags(0).Border(wxALL, 4).Center());
        for (int row = 0; row < kRows; ++row) {
            const ScoreEntry& entry = game.board.scores[row];
            wxString text;
            switch (column) {
                case 0: text = ShownName(entry.name); break;
                case 1: text = FromUtf8(entry.timeText); break;
                case 2: text = CountText(entry.hints); break;
                default: text = CountText(entry.shuffles); break;
            }
            auto* cell = new wxStaticText(box, wxID_ANY, text);
            cell->SetMinSize(wxSize(-1, lineHeight));
            // The counts read best right under their headers.
            sizer->Add(cell, wxSizerFlags(0).Border(wxALL, 2).Align(column >= 2 ? wxALIGN_CENTER_HORIZONTAL : 0));
            cells_[column][row] = cell;
        }
        // Wider gaps than the cells' own borders keep a long name off the time.
        table->Add(sizer, wxSizerFlags(0).Border(wxLEFT | wxRIGHT, 10).Top());
    }

    auto* ok = new wxButton(this, wxID_OK, LabelText(game, Label::OK));
    ok->SetDefault();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(table, wxSizerFlags(0).Border(wxALL, 4).Center());
    top->Add(ok, wxSizerFlags(0).Border(wxALL, 10).Center());
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

wxString HallOfFameDlg::Cell(int row, int column) const { return cells_[column][row]->GetLabel(); }

void AskWinnerName(wxWindow* parent, Zorvek& game) {
    const wxString message = LabelText(game, Label::HALLFAMETIME) + " : " +
                             FromUtf8(game.board.scores[kScoreEntries - 1].timeText) + "\n" +
                             LabelText(game, Label::WINNAME);
    wxTextEntryDialog prompt(parent, message, LabelText(game, Label::WINCAPTION), FromUtf8(game.playerName), wxOK);
    prompt.CentreOnScreen(wxBOTH);
    if (prompt.ShowModal() == wxID_OK) game.playerName = ToUtf8(OneLine(prompt.GetValue()));
}

void InstallHallOfFameDialogs(wxWindow* parent, Zorvek& game) {
    game.askWinnerName = [parent, &game] { AskWinnerName(parent, game); };
    game.showHallOfFame = [parent, &game] {
        HallOfFameDlg dialog(parent, wxEmptyString, game);
        dialog.ShowModal();
    };
}
