// The module's one entry: see help_viewer.h.

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>

namespace {

// Toolbar, contents panel, print button, shown modally.
constexpr int kHelpStyle = wxHF_TOOLBAR | wxHF_CONTENTS | wxHF_PRINT | wxHF_MODAL;
static_assert(kHelpStyle == 0x40043, "the help window's style");

}  // namespace

extern "C" __attribute__((visibility("default"))) wxHelpControllerBase* ZorvekOpenHelpBook(wxWindow* parent,
                                                                                           const char* bookPath) {
    auto* help = new wxHtmlHelpController(kHelpStyle, parent);
    help->AddBook(wxFileName(wxString::FromUTF8(bookPath)), false);
    help->DisplayContents();
    // The toolkit's default help window is too narrow for the contents panel
    // beside the book's pictures of the game.
    if (wxFrame* frame = help->GetFrame()) {
        frame->SetSize(frame->FromDIP(wxSize(1060, 720)));
        frame->CentreOnScreen();
    }
    return help;
}
