#include "shell/help_viewer.h"

#include <wx/dynload.h>
#include <wx/helpbase.h>

#include "base/paths.h"
#include "base/wx_utf8.h"
#include "sound/sound_loader.h"

namespace {

using OpenBook = wxHelpControllerBase* (*)(wxWindow*, const char*);

wxAssertHandler_t otherAssertions = nullptr;
// The library stays loaded until the program ends, and stays known here:
// the plug-in manager forgets its libraries at the toolkit's clean-up.
wxPluginLibrary* viewerLibrary = nullptr;

// The plug-in manager starts the toolkit modules of the library it loads
// but leaves them marked as not started; the toolkit's clean-up at exit
// says so, then ends them as it should. Only that remark is dropped.
void DropUnmarkedModuleRemark(const wxString& file, int line, const wxString& function, const wxString& condition,
                              const wxString& message) {
    if (function == "DoCleanUpModules" && condition.Contains("State_Initialized")) return;
    if (otherAssertions) otherAssertions(file, line, function, condition, message);
}

// Through the toolkit's plug-in manager, which starts the toolkit modules
// of the HTML library loaded with it (its tag handlers among them).
OpenBook LoadViewer() {
    const std::string path = JoinPath(ModuleFolder(ProgramFolder(), kHelpModuleName), kHelpModuleName);
    viewerLibrary = wxPluginManager::LoadLibrary(FromUtf8(path), wxDL_VERBATIM | wxDL_NOW | wxDL_QUIET);
    if (viewerLibrary == nullptr) return nullptr;
    otherAssertions = wxSetAssertHandler(DropUnmarkedModuleRemark);
    return reinterpret_cast<OpenBook>(viewerLibrary->GetSymbol(kHelpModuleEntry));
}

}  // namespace

wxHelpControllerBase* OpenHelpBook(wxWindow* parent, const std::string& bookPath) {
    static const OpenBook open = LoadViewer();
    return open ? open(parent, bookPath.c_str()) : nullptr;
}
