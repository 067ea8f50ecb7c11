#pragma once

// The 3D edition's renderer: OpenGL state, the textures of the faces, their
// emboss height maps, the side texture and the background, and the frame.
//
// For the canvas and the commands
// -------------------------------
// MyGLCanvas fills `canvas` (make its context current, its client size) and,
// on its first paint with the context current, calls InitGL, OnResize,
// LoadBackground, LoadTileSet and LoadSideTexture; then DrawFrame for every
// paint and swaps. Before that first paint the Load operations only read
// their files; the first paint makes the textures. The canvas releases the
// OpenGL objects (ReleaseGL) while its context still exists; ReleaseView at
// exit then has nothing left to free and calls no OpenGL.
//
// A file that cannot be read leaves the textures made before; the Load
// operations return false and, unless told not to, tell the player which
// file it was.

#include <cstdint>
#include <functional>

#include <wx/gdicmn.h>

#include "images/pixel_image.h"
#include "images/tile_images.h"
#include "view3d/gl_ext.h"
#include "view3d/zorvek3d.h"

class ZorvekGL : public Zorvek3D, public glExt {
public:
    static constexpr int kTextureCount = 127;
    static constexpr int kCombineTextureCount = 85;
    static constexpr int kBufferCount = 7;

    ZorvekGL();

    void ReleaseView() override;
    void OnViewResized() override;
    bool DrawFrame() override;
    void ApplyCamera() override;
    void TiltBoard(float dx, float dy, float dz) override;

    // Probes the driver (once) and sets up the drawing state; again after
    // the flat view was switched or the background colour changed.
    void InitGL();
    // InitGL again when the canvas's context can be made current (a new
    // background colour, the flat view switched); false otherwise.
    bool ResetDrawingState();
    bool LoadTileSet(bool report = true);
    bool LoadSideTexture(bool report = true);
    bool LoadBackground(bool report = true);
    // Viewport and projection for a canvas of this size.
    void ResizeView(int width, int height);
    // Frees every texture and buffer; the context must be current.
    void ReleaseGL();
    // Whether any texture or buffer is held (none before the first paint
    // and after the canvas is gone).
    bool HoldsGLObjects() const { return texturesMade_ || sideTexturesMade_ || backgroundMade_ || buffersMade_; }

    // Installed by the canvas.
    struct Canvas {
        std::function<bool()> makeCurrent;  // false without a rendering context
        std::function<wxSize()> clientSize;
        // Physical pixels per window unit (2 on a screen of double density).
        std::function<double()> contentScale;
    } canvas;

    TileImages tileImages;
    std::int32_t textureCount = kTextureCount;
    bool combinePath = false;
    bool useVertexBuffers = false;
    gl_math::Mat4 cameraCopy;
    gl_math::Mat4 currentModel;

    // Milliseconds since the removal effect started. Empty: the core's
    // stopwatch. Tests set it to hold the fade at a moment of their own.
    std::function<std::int64_t()> effectClock;

private:
    bool ContextReady();
    void DrawBackground();
    void DrawEditorTiles();
    void DrawGameTiles();
    void DrawSides(int level, int alpha);
    void Emboss(int face);
    void LoadModelMatrix(int tile, const gl_math::Vec3& s, const gl_math::Mat4& tilt);
    void VertexSource(int buffer, const float* data);
    void TexCoordSource(int buffer, const float* data);
    void ArraySource(int buffer, const float* data, bool texCoords);
    void UnbindArrayBuffer();
    void MakeBuffers();
    void ReportUnreadable(const std::string& name);
    int FadingAlpha();

    GLuint textures_[kTextureCount] = {};
    GLuint sideTextures_[3] = {};
    GLuint background_ = 0;
    GLuint buffers_[kBufferCount] = {};
    bool texturesMade_ = false;
    bool sideTexturesMade_ = false;
    bool backgroundMade_ = false;
    bool buffersMade_ = false;
    bool probed_ = false;
    bool initialised_ = false;
};
