#include "shell/my_app.h"

#include <algorithm>
#include <cstdio>

#include <wx/display.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>

#include "core/toolkit_language.h"
#include "shell/my_frame.h"
#if defined(ZORVEK_3D)
#include "view3d/my_gl_canvas.h"
#endif

StartOptions MyApp::options;

int MyApp::ReadCommandLine(int argc, char** argv) {
#if defined(ZORVEK_3D)
    const char* program = "zorvek3d";
#else
    const char* program = "zorvek2d";
#endif
    return ParseCommandLine(argc, argv, program, zorvek.Zorvek::version, options, stdout, stderr);
}

bool MyApp::OnInit() {
    // The toolkit is up, with its locale and environment set: the fonts can
    // load beside the making of the window, which needs them for its first
    // text.
    StartFontLoading();
    // The formats tile sets, backgrounds and textures may come in (BMP is
    // always there), plus XPM and ICO for the toolkit's own pictures.
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxTGAHandler);
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxICOHandler);
    // Help books are zip files read by path.
    wxFileSystem::AddHandler(new wxArchiveFSHandler);

#if defined(ZORVEK_3D)
    // A window that can never show the board helps nobody: say why and stop.
    if (!MyGLCanvas::DisplayHasVisual()) {
        std::fputs("zorvek3d: this display offers no OpenGL visual (GLX with RGBA, double buffering and a depth "
                   "buffer), so the 3D board cannot be drawn. zorvek2d runs without OpenGL.\n",
                   stderr);
        return false;
    }
#endif
    MyFrame* frame = new MyFrame("wxVarn");
    if (!frame) return false;
    // A stored size larger than the screen (another monitor, or a damaged
    // file) would make a window that cannot be seen whole.
    const wxRect area = wxDisplay(frame).GetClientArea();
    zorvek.link.SetWidth(std::min(zorvek.link.Width(), area.GetWidth()));
    zorvek.link.SetHeight(std::min(zorvek.link.Height(), area.GetHeight()));
    frame->SetSize(zorvek.link.Width(), zorvek.link.Height());
    frame->Centre(wxBOTH);
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}

int MyApp::OnExit() {
    ShutDownGame();
    return wxApp::OnExit();
}

void MyApp::ShutDownGame() {
    zorvek.SaveSettings();
    zorvek.ReleaseView();
    zorvek.Shutdown();
}
