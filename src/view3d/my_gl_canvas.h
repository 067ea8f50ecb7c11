#pragma once

// The window that shows Zorvek3D: an OpenGL canvas with its own rendering
// context. It builds the OpenGL state and the textures on its first paint,
// presents every frame ZorvekGL draws, animates the removal of a pair from
// idle events and turns mouse and keys into calls on the game.
//
// For the frame
// -------------
//   wxGLAttributes attributes;
//   if (!MyGLCanvas::ChooseAttributes(zorvek.multiSample, zorvek.nbSamples, attributes)) -> no usable visual
//   auto* canvas = new MyGLCanvas(this, zorvek, attributes);
//   canvas->onLeftClick = [](int x, int y) { zorvek.OnLeftClick(x, y); };
//   canvas->onRightClick = [](int x, int y) { zorvek.OnRightClick(x, y); };
// The canvas releases the game's OpenGL objects when it is destroyed,
// while its context still exists.

#include <cstdint>
#include <functional>

#include <wx/glcanvas.h>

class ZorvekGL;

class MyGLCanvas : public wxGLCanvas {
public:
    // RGBA, double buffered, 24-bit depth, with `samples` samples per pixel
    // when `multiSample` is asked for and the display has such a visual. A
    // sample count the display lacks becomes the default count (4) when it
    // has that; without either `multiSample` is cleared and the visual is a
    // plain one. False when the display has no usable visual at all.
    static bool ChooseAttributes(bool& multiSample, std::int32_t& samples, wxGLAttributes& attributes);
    // Whether the display has a plain visual of that kind; without one the
    // program cannot show the board at all (a display without GLX).
    static bool DisplayHasVisual();

    MyGLCanvas(wxWindow* parent, ZorvekGL& game, const wxGLAttributes& attributes, long style = 0);
    ~MyGLCanvas() override;

    // Set by the frame: the command layer's handling of a released button,
    // in canvas pixels.
    std::function<void(int x, int y)> onLeftClick;
    std::function<void(int x, int y)> onRightClick;

    bool IsInitialised() const { return initialised_; }
    // Makes the context current and draws one frame now, swapping buffers;
    // false before the first paint or without a context.
    bool RenderFrame();

private:
    bool MakeCurrent();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void Initialise();

    ZorvekGL& game_;
    wxGLContext* context_ = nullptr;
    bool initialised_ = false;

    wxDECLARE_EVENT_TABLE();
};
