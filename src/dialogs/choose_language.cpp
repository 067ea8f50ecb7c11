#include "dialogs/choose_language.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

#include "core/zorvek.h"
#include "dialogs/dialog_text.h"

int PreselectedLanguage(const Zorvek& game) {
    const std::string current = FileEntry::LabelOf(game.languageFile);
    int index = 0;
    for (std::size_t i = 0; i < game.languageFiles.Size(); ++i)
        if (game.languageFiles[i].label == current) index = static_cast<int>(i);
    return index;
}

void ChooseLanguage(wxWindow* parent, Zorvek& game) {
    wxArrayString choices;
    for (const FileEntry& entry : game.languageFiles) choices.Add(FromUtf8(entry.label));
    // Nothing to choose from: the start-up reports the missing language files.
    if (choices.empty()) return;

    // No texts are loaded yet, so the prompt cannot be translated.
    wxSingleChoiceDialog dialog(parent, "Please choose a language :", FromUtf8(game.title), choices,
                                static_cast<void**>(nullptr),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxOK | wxCENTRE);
    // The toolkit sizes the list for a few entries; show them all, up to a dozen.
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            const int rows = std::min<int>(choices.size(), 12);
            list->SetMinSize(wxSize(list->FromDIP(220), list->GetCharHeight() * (rows * 3 + 2) / 2));
        }
    }
    if (dialog.GetSizer()) dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.SetSelection(PreselectedLanguage(game));
    dialog.CentreOnScreen(wxBOTH);
    if (dialog.ShowModal() != wxID_OK) return;
    const int chosen = dialog.GetSelection();
    if (chosen >= 0 && chosen < static_cast<int>(choices.size())) game.languageFile = ToUtf8(choices[chosen]) + ".txt";
}
