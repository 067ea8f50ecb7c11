// The yardstick of zorvek3d's start-up: the least a wxWidgets 3.2 OpenGL
// game window needs, a frame with a menu bar, a status bar and a GL canvas
// (double buffered, depth buffer) that clears and draws one quad on its
// first paint.

#include <wx/glcanvas.h>
#include <wx/wx.h>

#include "minimal_bars.h"

#include <GL/gl.h>

class PaintedCanvas : public wxGLCanvas {
public:
    PaintedCanvas(wxWindow* parent, const wxGLAttributes& attributes) : wxGLCanvas(parent, attributes) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            if (!context_) context_ = new wxGLContext(this);
            SetCurrent(*context_);
            const wxSize size = GetClientSize() * GetContentScaleFactor();
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.0f, 0.63f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glColor3ub(250, 240, 220);
            glBegin(GL_QUADS);
            glVertex2f(-0.05f, -0.1f);
            glVertex2f(0.05f, -0.1f);
            glVertex2f(0.05f, 0.1f);
            glVertex2f(-0.05f, 0.1f);
            glEnd();
            SwapBuffers();
        });
    }
    ~PaintedCanvas() override { delete context_; }

private:
    wxGLContext* context_ = nullptr;
};

class MinimalGLApp : public wxApp {
public:
    bool OnInit() override {
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
        if (!wxGLCanvas::IsDisplaySupported(attributes)) return false;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal GL");
        AddMinimalBars(frame);
        new PaintedCanvas(frame, attributes);
        ShowMinimalFrame(this, frame);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalGLApp);
