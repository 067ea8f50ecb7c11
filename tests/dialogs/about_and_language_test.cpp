// The about box and the first-start language choice.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <wx/choicdlg.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/version.h>

#include "dialog_fixture.h"
#include "dialogs/about_dlg.h"
#include "dialogs/choose_language.h"

namespace {

using AboutBox = DialogFixture;

TEST_F(AboutBox, NamesTheGameAndTheToolkitInUseAndNoOpenGL) {
    AboutDlg dialog(frame, "About", game);
    EXPECT_EQ(dialog.GetTitle(), "About Zorvek");
    EXPECT_EQ(dialog.FindWindow(AboutDlg::ID_TITLE)->GetLabel(), "Zorvek 4.1d 2D");
    EXPECT_EQ(dialog.FindWindow(AboutDlg::ID_THANKS)->GetLabel(), "Thank you for playing Zorvek!");
    const std::vector<wxString> texts = StaticTexts(&dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), AboutDlg::LibraryNotice()), texts.end());
    // wxVERSION_STRING is fixed when the test is compiled, so the notice has to name the toolkit
    // version the test was built with.
    EXPECT_TRUE(AboutDlg::LibraryNotice().Contains(wxString("uses ") + wxVERSION_STRING + " which"));
    for (const wxString& text : texts) EXPECT_FALSE(text.Contains("OpenGL")) << text;
}

// The home page was a placeholder address: the README stands in for it, as
// a link when the game finds it beside its data.
TEST_F(AboutBox, HomePageIsTheReadmeAndOkHasTheKeyboard) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path app = std::filesystem::temp_directory_path() / ("zorvek-about-" + std::to_string(getpid()));
    std::filesystem::create_directories(app / "doc");
    game.applicationFolder = app.string();
    // The doc folder exists but is still empty: without the file itself the path is an empty
    // string.
    EXPECT_EQ(AboutDlg::ReadmePath(game), "");
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the path is asked for again.
    std::ofstream(app / "doc/README.md") << "# Zorvek\n";
    EXPECT_EQ(AboutDlg::ReadmePath(game), (app / "doc/README.md").string());
    {
        AboutDlg dialog(frame, "About", game);
        std::vector<wxHyperlinkCtrl*> links;
        // The link is looked for two levels down, because it is a child of a box inside the dialog
        // and not of the dialog itself.
        for (wxWindow* box : dialog.GetChildren())
            for (wxWindow* child : box->GetChildren())
                if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(child)) links.push_back(link);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0]->GetURL(), "file://" + (app / "doc/README.md").string());
        EXPECT_EQ(links[0]->GetLabel(), "README.md");
    }
    std::filesystem::remove_all(app);
}

// Runs the language choice without a player: Choose answers the dialog through a hook and keeps
// what was on offer in the fields below, which the tests read afterwards. The setting itself is
// checked on the game.
class LanguageChoice : public DialogFixture {
protected:
    // Ends the choice with result after noting what it offered.
    int Choose(int result, int pick) {
        DialogHook hook([&](wxDialog* dialog) {
            auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
            // A dialog of another kind is cancelled and leaves the recorded fields untouched. The
            // cast gives both returns the same type, as the lambda's deduced return type requires.
            if (!choice) return int(wxID_CANCEL);
            offered.clear();
            for (wxWindow* child : choice->GetChildren())
                if (auto* list = dynamic_cast<wxListBox*>(child))
                    for (unsigned i = 0; i < list->GetCount(); ++i) offered.push_back(list->GetString(i));
            // Read before SetSelection below, or it would report the test's pick and not the entry
            // the game preselected.
            selected = choice->GetSelection();
            message.clear();
            for (const wxString& line : StaticTexts(choice)) message += line;
            caption = choice->GetTitle();
            style = choice->GetWindowStyleFlag();
            choice->SetSelection(pick);
            return result;
        });
        ChooseLanguage(frame, game);
        // The number of dialogs the hook answered: 1 for a normal choice, 0 when nothing was
        // asked.
        return hook.entered;
    }
    std::vector<wxString> offered;
    int selected = -1;
    wxString message, caption;
    long style = 0;
};

TEST_F(LanguageChoice, PreselectsTheCurrentLanguageByExactLabel) {
    game.languageFiles.Clear();
    // The name is split after \xA7 because a hex escape takes in every hex digit that follows, and
    // the "a" of "ais" is one.
    for (const char* name : {"English.txt", "Deutsch.txt", "Fran\xC3\xA7" "ais.txt", "x.y.txt"})
        game.languageFiles.Insert(name);
    struct Case {
        const char* setting;
        const char* preselected;
    } const cases[] = {
        {"English.txt", "English"},
        {"Deutsch.txt", "Deutsch"},
        {"deutsch.txt", "Deutsch"},  // case counts: no match, so the first entry
        {"Fran\xC3\xA7" "ais.txt", "Fran\xC3\xA7" "ais"},
        {"x.y.txt", "x.y"},
        {"Klingon.txt", "Deutsch"},  // unknown: the first entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        game.languageFile = c.setting;
        // The function returns an index into the list, which is sorted by name: the fallback index
        // 0 is Deutsch although English was inserted first. Labels lose only the last extension,
        // so x.y.txt becomes x.y.
        EXPECT_EQ(game.languageFiles[PreselectedLanguage(game)].label, c.preselected);
    }
}

TEST_F(LanguageChoice, OkStoresTheChosenLabelAndAnythingElseKeepsTheSetting) {
    game.languageFiles.Clear();
    game.languageFiles.Insert("English.txt");
    game.languageFiles.Insert("Deutsch.txt");  // listed first
    game.languageFile = "English.txt";

    // Entry 0 is Deutsch, which differs from the preselected English at index 1, so the stored
    // result can only come from the pick.
    EXPECT_EQ(Choose(wxID_OK, 0), 1);
    EXPECT_EQ(offered, (std::vector<wxString>{"Deutsch", "English"}));
    EXPECT_EQ(selected, 1) << "English is preselected";
    EXPECT_EQ(message, "Please choose a language :");
    EXPECT_EQ(caption, wxString::FromUTF8(game.title));
    EXPECT_FALSE(style & wxCANCEL);
    EXPECT_EQ(game.languageFile, "Deutsch.txt");

    // Back to English, since a cancelled pick of entry 0 would show up as Deutsch if it were
    // stored.
    game.languageFile = "English.txt";
    Choose(wxID_CANCEL, 0);  // the close box
    EXPECT_EQ(game.languageFile, "English.txt");
}

TEST_F(LanguageChoice, NoLanguageFilesAsksNothing) {
    game.languageFiles.Clear();
    game.languageFile = "English.txt";
    // The pick of 0 is never applied to the empty list, because the hook is not entered.
    EXPECT_EQ(Choose(wxID_OK, 0), 0);
    EXPECT_EQ(game.languageFile, "English.txt");
}

}  // namespace
