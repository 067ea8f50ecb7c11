/*
 * Builds the about box once, in the constructor, and has no event handlers of its own. Constant
 * texts and labels looked up through LabelText are put into nested sizers: picture and texts side
 * by side on top, then the home page box, the licence box and the OK button. ReadmePath decides
 * whether the home page entry is a link or plain text.
 */
#include "dialogs/about_dlg.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/version.h>

#include "base/paths.h"
#include "base/text_file.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/dialog_text.h"
#include "link/program_icons.h"

const char AboutDlg::kHomePage[] = "README.md";
const char AboutDlg::kRightsNotice[] = "\xC2\xA9 2026 The Zorvek developers";

// The sum has to start with a wxString, since two plain literals cannot be joined with +.
wxString AboutDlg::LibraryNotice() {
    // The toolkit's version is the one the program was built with.
    return wxString("This software uses ") + wxVERSION_STRING + " which" +
           "\n uses the JPEG, PNG, ZLIB and EXPAT libraries." +
           "\nSo, this software is based in part on the\n work of the Independent JPEG Group." +
           "\n\nThe Internet update uses wxDownloadFile and" + "\n wxDownloadEvent (both under wxWindows" +
           "\n license) from The Zorvek developers.";
}

std::string AboutDlg::ReadmePath(const DialogGame& game) {
    for (const char* place : {"doc/README.md", "../doc/zorvek/README.md"}) {
        // The places are tried in order and the first readable one wins. For a data folder
        // /usr/share/zorvek the second is /usr/share/doc/zorvek/README.md.
        const std::string path = JoinPath(game.applicationFolder, place);
        if (IsReadableFile(path)) return path;
    }
    return std::string();
}

AboutDlg::AboutDlg(wxWindow* parent, const wxString& caption, const DialogGame& game)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    SetIcons(ProgramIcons());
    SetTitle(LabelText(game, Label::ABOUTCAPTION));

    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, ID_TITLE, FromUtf8(game.title));
    // Set before the sizers are fitted at the end, so that the box is measured with the larger
    // bold title.
    title->SetFont(title->GetFont().Bold().Larger());
    texts->Add(title, wxSizerFlags(0).Border(wxALL, 2));
    texts->Add(new wxStaticText(this, ID_RIGHTS, FromUtf8(kRightsNotice)), wxSizerFlags(0).Border(wxALL, 2));
    texts->Add(new wxStaticText(this, ID_THANKS, LabelText(game, Label::ABOUTCOPYRIGHT)),
               wxSizerFlags(0).Border(wxALL, 2));

    auto* picture = new wxBoxSizer(wxVERTICAL);
    picture->Add(new wxStaticBitmap(this, ID_PICTURE, ProgramIconBitmap(48)), wxSizerFlags(0).Border(wxALL, 4));

    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(picture, Item(4));
    head->Add(texts, Item(4));

    auto* home = new wxStaticBoxSizer(new wxStaticBox(this, ID_HOME_BOX, LabelText(game, Label::ABOUTHOMEPAGE)),
                                      wxVERTICAL);
    const std::string readme = ReadmePath(game);
    // Without a readable README there is nothing to open, so the name is shown as plain text.
    if (readme.empty())
        home->Add(new wxStaticText(home->GetStaticBox(), wxID_ANY, kHomePage), Item(4));
    else
        home->Add(new wxHyperlinkCtrl(home->GetStaticBox(), wxID_ANY, kHomePage, "file://" + FromUtf8(readme)),
                  Item(4));

    auto* licence = new wxStaticBoxSizer(wxVERTICAL, this, "License information");
    licence->Add(new wxStaticText(licence->GetStaticBox(), wxID_ANY, LibraryNotice()), Item(4));

    // The standard wxID_OK lets wxDialog end the modal loop by itself, so no handler is bound.
    auto* ok = new wxButton(this, wxID_OK, LabelText(game, Label::OK));
    ok->SetDefault();
    // Return closes the box; the link would otherwise have the keyboard.
    ok->SetFocus();

    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags box = wxSizerFlags(0).Border(wxALL, 4).Expand();
    top->Add(head, Item(4));
    top->Add(home, box);
    top->Add(licence, box);
#if defined(ZORVEK_3D)
    top->Add(new wxStaticText(this, wxID_ANY,
                              "OpenGL from " + FromUtf8(DialogView::GLVendor(game)) + "\non " +
                                  FromUtf8(DialogView::GLRenderer(game)) + "\nversion " +
                                  FromUtf8(DialogView::GLVersion(game))),
             Item(4));
#endif
    top->Add(ok, Item(10));
    // Comes after the last Add, because the size is computed from what the sizer holds by then;
    // centring in turn needs that final size.
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}
