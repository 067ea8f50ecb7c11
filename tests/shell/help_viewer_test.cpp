// The help viewer as the programs get it: from its module, into a program
// that does not link the toolkit's HTML library. The library's own start-up
// (its tag handlers among it) has to run as the module loads it, or the book
// shows as bare text without its title.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

#include <wx/app.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/helpbase.h>
#include <wx/toplevel.h>

#include "shell/help_viewer.h"
#include "sound/sound_loader.h"

namespace {

constexpr char kHtmlLibrary[] = "libwx_gtk3u_html-3.2.so.0";

bool HtmlLibraryLoaded() {
    void* library = dlopen(kHtmlLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

TEST(HelpViewer, TheModuleShowsTheBookWithThePagesOwnTitle) {
    // The sanitizer build keeps every library its link names, the HTML
    // library among them; the release build drops it, and checks this.
    if (HtmlLibraryLoaded()) GTEST_SKIP() << "this build links the HTML library into every program";
    // The books are zip files, read as the application reads them.
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Zorvek");
    parent->Show();
    std::unique_ptr<wxHelpControllerBase> help(OpenHelpBook(parent, ProgramFolder() + "Language/English.zip"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(HtmlLibraryLoaded());
    Pump(20);

    wxTopLevelWindow* viewer = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != parent) viewer = wxDynamicCast(window, wxTopLevelWindow);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->IsShown());
    // The window shows the title of the first page, read from its <title>
    // by the library's tag handlers.
    EXPECT_NE(viewer->GetTitle().Find("Welcome to Zorvek"), wxNOT_FOUND) << viewer->GetTitle();

    // A second book replaces the first, from the module already loaded.
    help.reset(OpenHelpBook(parent, ProgramFolder() + "Language/English.zip"));
    ASSERT_NE(help, nullptr);
    help.reset();
    parent->Destroy();
    Pump(5);
}

}  // namespace
