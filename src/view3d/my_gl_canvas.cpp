/*
 * Joins one OpenGL context to the game object: window events become calls on the game, and the
 * frames it draws are shown by a buffer swap. The first paint that gets a current context runs
 * Initialise, which loads the textures and sets initialised_; until then resizes are ignored and
 * RenderFrame returns false. The constructor gives the game hooks that call back into this window
 * and the destructor withdraws them, so the game must outlive the canvas. While an effect runs,
 * idle events keep the frames coming.
 */
#include "view3d/my_gl_canvas.h"

#include <string>

#include <wx/utils.h>

#include "core/zorvek.h"
#include "view3d/gl_math.h"
#include "view3d/zorvek_gl.h"

// Last: Xlib defines macros (None, Bool, Status) that the headers above use as names.
#include <GL/glx.h>

namespace {

// The last pointer position outside the flat view, for the whole program;
// the first drag measures from (0, 0).
int lastX = 0;
int lastY = 0;

// Leaves the list open, so that the caller can add multisampling; the caller must finish it with
// EndList.
void BaseAttributes(wxGLAttributes& attributes) { attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24); }

}  // namespace

wxBEGIN_EVENT_TABLE(MyGLCanvas, wxGLCanvas)
    EVT_SIZE(MyGLCanvas::OnSize)
    EVT_PAINT(MyGLCanvas::OnPaint)
    EVT_IDLE(MyGLCanvas::OnIdle)
    EVT_ERASE_BACKGROUND(MyGLCanvas::OnEraseBackground)
    EVT_LEFT_UP(MyGLCanvas::OnLeftUp)
    EVT_RIGHT_UP(MyGLCanvas::OnRightUp)
    EVT_MOTION(MyGLCanvas::OnMotion)
    EVT_MOUSEWHEEL(MyGLCanvas::OnWheel)
    EVT_KEY_DOWN(MyGLCanvas::OnKeyDown)
wxEND_EVENT_TABLE()

bool MyGLCanvas::ChooseAttributes(bool& multiSample, std::int32_t& samples, wxGLAttributes& attributes) {
    if (multiSample) {
        for (std::int32_t count : {samples, Zorvek3D::kDefaultSamples}) {
            // Each attempt starts from an empty list, or the attributes of a refused one would
            // stay in it. If 16 samples are refused, the second pass asks for 4 and the caller
            // finds 4 in samples.
            attributes.Reset();
            BaseAttributes(attributes);
            attributes.SampleBuffers(1).Samplers(count).EndList();
            if (wxGLCanvas::IsDisplaySupported(attributes)) {
                samples = count;
                return true;
            }
        }
        multiSample = false;
    }
    attributes.Reset();
    BaseAttributes(attributes);
    attributes.EndList();
    return wxGLCanvas::IsDisplaySupported(attributes);
}

bool MyGLCanvas::DisplayHasVisual() {
    // The toolkit asserts (a modal box, on a display that may show nothing)
    // when the server has no GLX at all: ask the server first.
    Display* display = wxGetX11Display();
    int errorBase = 0, eventBase = 0;
    if (display == nullptr || !glXQueryExtension(display, &errorBase, &eventBase)) return false;
    bool multiSample = false;
    std::int32_t samples = Zorvek3D::kDefaultSamples;
    wxGLAttributes attributes;
    return ChooseAttributes(multiSample, samples, attributes);
}

MyGLCanvas::MyGLCanvas(wxWindow* parent, ZorvekGL& game, const wxGLAttributes& attributes, long style)
    : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxFULL_REPAINT_ON_RESIZE,
                 "GLCanvas"),
      game_(game) {
    context_ = new wxGLContext(this);
    // A failed context is dropped: the null pointer makes MakeCurrent return false, so nothing is
    // initialised or drawn.
    if (context_ && !context_->IsOK()) {
        delete context_;
        context_ = nullptr;
    }
    // The hooks capture this and must not be called once the canvas is gone, which is why the
    // destructor replaces them.
    game_.canvas.makeCurrent = [this] { return MakeCurrent(); };
    game_.canvas.clientSize = [this] { return GetClientSize(); };
    game_.canvas.contentScale = [this] { return GetContentScaleFactor(); };
}

MyGLCanvas::~MyGLCanvas() {
    // The textures and buffers live in this context: free them while it exists.
    if (initialised_ && MakeCurrent()) game_.ReleaseGL();
    game_.canvas = ZorvekGL::Canvas{};
    delete context_;
}

// The tests run in this order because a null context must not be dereferenced and wxWidgets wants
// the window on screen before SetCurrent.
bool MyGLCanvas::MakeCurrent() { return context_ && IsShownOnScreen() && SetCurrent(*context_); }

void MyGLCanvas::Initialise() {
    game_.InitGL();
    // OnSize passes nothing on before initialised_ is set, so the game learns the current size
    // here.
    game_.OnResize();
    const bool background = game_.LoadBackground(false);
    const bool tiles = game_.LoadTileSet(false);
    const bool sides = game_.LoadSideTexture(false);
    initialised_ = true;
    // These two lines belong together: in this mode wxWidgets sends idle events just to windows
    // with the extra style, and OnIdle needs them for the animation. The mode holds for the whole
    // program.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    // Messages wait until the paint is over: a modal box inside a paint
    // handler would paint again underneath.
    if (!background || !tiles || !sides) {
        CallAfter([this, background, tiles, sides] {
            if (!background) game_.LoadBackground();
            if (!sides) game_.LoadSideTexture();
            if (!tiles && game_.tileSetUnreadable) game_.tileSetUnreadable();
            Refresh(false);
        });
    }
}

bool MyGLCanvas::RenderFrame() {
    if (!initialised_ || !MakeCurrent()) return false;
    game_.DrawFrame();
    glFlush();
    SwapBuffers();
    return true;
}

void MyGLCanvas::OnPaint(wxPaintEvent& event) {
    // wxWidgets requires a wxPaintDC in a paint handler even when, as here, OpenGL does the
    // drawing.
    wxPaintDC dc(this);
    if (context_ && MakeCurrent()) {
        if (!initialised_) Initialise();
        game_.DrawFrame();
        glFlush();
        SwapBuffers();
    }
    event.Skip();
}

void MyGLCanvas::OnIdle(wxIdleEvent& event) {
    if (game_.effectRunning) {
        RenderFrame();
        // Without this request the next idle event would wait for other input and the animation
        // would stall.
        event.RequestMore();
    }
    event.Skip();
}

void MyGLCanvas::OnSize(wxSizeEvent& event) {
    if (initialised_ && MakeCurrent()) game_.OnResize();
    event.Skip();
}

// Handling the event with an empty body keeps the toolkit from clearing the window before a frame,
// which would flicker.
void MyGLCanvas::OnEraseBackground(wxEraseEvent&) {}

void MyGLCanvas::OnLeftUp(wxMouseEvent& event) {
    if (onLeftClick) onLeftClick(event.GetX(), event.GetY());
}

void MyGLCanvas::OnRightUp(wxMouseEvent& event) {
    if (onRightClick) onRightClick(event.GetX(), event.GetY());
    event.Skip();
}

void MyGLCanvas::OnMotion(wxMouseEvent& event) {
    event.Skip();
    if (game_.view2D) return;
    const int x = event.GetX(), y = event.GetY();
    const float degree = gl_math::Pi() / 180.0f;
    if (event.RightIsDown()) {
        // A drag tilts by the distance since the last motion event, 0.2 degrees per pixel: 10
        // pixels to the right give -2 degrees.
        if (!game_.editorMode) game_.TiltBoard((lastX - x) * 0.2f * degree, (lastY - y) * 0.2f * degree, 0.0f);
    } else if (game_.moveBoard && game_.canvasWidth != 0 && game_.canvasHeight != 0) {
        const int w = game_.canvasWidth, h = game_.canvasHeight;
        // Integer steps of 1/256 of the canvas, as the board has always leant.
        const float dx = static_cast<float>((x - w / 2) * 256 / w) * game_.rotationAngle * degree / 2.0f;
        // Multiplying before dividing keeps the integer steps. With h = 600 and y = 600 the step
        // is 300 * 256 / 600 = 128; a rotationAngle of 0.5 makes that 32 degrees.
        const float dy = static_cast<float>((y - h / 2) * 256 / h) * game_.rotationAngle * degree / 2.0f;
        // The lean depends on where the pointer is, not on how it got there, so the old tilt is
        // cleared first. This also discards a tilt made by dragging.
        game_.ResetTilt();
        game_.TiltBoard(dx, dy, 0.0f);
    }
    // Stored even when nothing was tilted, so that a later drag measures from the latest position
    // and does not jump.
    lastX = x;
    lastY = y;
    Refresh(true);
}

void MyGLCanvas::OnWheel(wxMouseEvent& event) {
    const int rotation = event.GetWheelRotation();
    if (rotation != 0) {
        // The amount of rotation is ignored: one wheel event counts as one key press.
        game_.OnKey(rotation < 0 ? WXK_PAGEDOWN : WXK_PAGEUP);
        Refresh(false);
    }
    event.Skip();
}

void MyGLCanvas::OnKeyDown(wxKeyEvent& event) {
    game_.OnKey(event.GetKeyCode());
    Refresh(false);
    event.Skip();
}
