// The toolkit's own texts (message box buttons, GTK's choosers, the help
// viewer) follow the language the game starts in and the one the player
// picks from the language menu.

#include <dlfcn.h>
#include <libintl.h>

#include <gtest/gtest.h>

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stockitem.h>

#include "base/wx_utf8.h"
#include "game_window.h"
#include "link/command_ids.h"
#include "shell/my_app.h"

namespace {

// GTK's stock item as its header lays it out. The message boxes name their
// buttons by stock id ("gtk-yes") and GTK gives them the label of its own
// language; the test reaches that lookup in the GTK already loaded.
struct GtkStockItem {
    char* stockId;
    char* label;
    int modifier;
    unsigned keyval;
    char* translationDomain;
};

std::string ButtonLabel(const wxString& label) {
    if (!label.StartsWith("gtk-")) return ToUtf8(label);
    using Lookup = int (*)(const char*, GtkStockItem*);
    const auto lookup = reinterpret_cast<Lookup>(dlsym(RTLD_DEFAULT, "gtk_stock_lookup"));
    GtkStockItem item{};
    if (lookup == nullptr || !lookup(label.utf8_str(), &item)) return "no stock item " + ToUtf8(label);
    return item.label;
}

struct ToolkitTexts {
    const char* languageFile;
    const char* stockYes;      // wxWidgets' own label
    const char* boxYes;        // the message box's buttons
    const char* boxNo;
    const char* cancel;        // GTK's file and colour choosers
    const char* helpContents;  // the help viewer's first tab
};
const ToolkitTexts kGerman{"Deutsch.txt", "&Ja", "_Ja", "_Nein", "_Abbrechen", "Inhalte"};
const ToolkitTexts kEnglish{"English.txt", "&Yes", "_Yes", "_No", "_Cancel", "Contents"};

wxNotebook* FindNotebook(wxWindow* window) {
    if (auto* notebook = dynamic_cast<wxNotebook*>(window)) return notebook;
    for (wxWindow* child : window->GetChildren())
        if (wxNotebook* found = FindNotebook(child)) return found;
    return nullptr;
}

void ExpectToolkitIn(GameWindow& window, const ToolkitTexts& texts) {
    SCOPED_TRACE(texts.languageFile);
    EXPECT_EQ(zorvek.languageFile, texts.languageFile);
    EXPECT_EQ(ToUtf8(wxGetStockLabel(wxID_YES)), texts.stockYes);
    wxMessageDialog box(window.Frame(), "?", zorvek.title, wxYES_NO | wxICON_INFORMATION);
    EXPECT_EQ(ButtonLabel(box.GetYesLabel()), texts.boxYes);
    EXPECT_EQ(ButtonLabel(box.GetNoLabel()), texts.boxNo);
    EXPECT_EQ(std::string(dgettext("gtk30", "_Cancel")), texts.cancel);

    window.Frame()->ProcessCommand(Cmd::HELP_FILE);
    window.Pump(100);
    auto* help = dynamic_cast<wxHtmlHelpController*>(window.Frame()->HelpController());
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetHelpWindow(), nullptr);
    wxNotebook* tabs = FindNotebook(help->GetHelpWindow());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ToUtf8(tabs->GetPageText(0)), texts.helpContents);
    help->Quit();
    window.Pump(100);
}

void ChooseFromTheMenu(GameWindow& window, const std::string& file) {
    for (std::size_t i = 0; i < zorvek.languageFiles.Size(); ++i)
        if (zorvek.languageFiles[i].name == file) {
            window.Frame()->ProcessCommand(Cmd::LANGUAGE_FIRST + static_cast<int>(i));
            return;
        }
    ADD_FAILURE() << file << " is not in the language menu";
}

}  // namespace

TEST(ToolkitLanguage, FollowsTheStartUpLanguageAndTheMenu) {
    GameWindow window;
    window.WriteSettings(900, 700, "\nLanguage           = \"Deutsch.txt\"\n");
    ASSERT_TRUE(window.Start());
    ExpectToolkitIn(window, kGerman);

    ChooseFromTheMenu(window, "English.txt");
    ExpectToolkitIn(window, kEnglish);

    ChooseFromTheMenu(window, "Deutsch.txt");
    ExpectToolkitIn(window, kGerman);

    // Nothing here needs a restart, so nothing asks for one.
    EXPECT_TRUE(window.dialogs.order.empty());
    ChooseFromTheMenu(window, "English.txt");
    ASSERT_TRUE(window.Close());
}
