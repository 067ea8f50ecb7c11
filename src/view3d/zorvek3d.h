#pragma once

// The 3D edition's scene: where each tile's box stands, the camera, the
// tilt of the board, the projection, the camera keys and the settings of
// the "3D values" section. It draws nothing; ZorvekGL turns it into
// OpenGL calls and MyGLCanvas feeds it keys and pointer movement.
//
// The arithmetic lives in scene_layout.h and gl_math.h (no OpenGL, no
// toolkit); this class holds the state those functions work on.

#include <cstdint>

#include "core/zorvek.h"
#include "view3d/gl_math.h"
#include "view3d/scene_geometry.h"
#include "view3d/scene_layout.h"

class Zorvek3D : public Zorvek {
public:
    // The choices the options dialog offers; a settings file can give no other.
    static constexpr std::int32_t kTextureSizes[] = {64, 128, 256};
    static constexpr std::int32_t kSampleCounts[] = {2, 4, 8};
    static constexpr std::int32_t kDefaultTextureSize = 64;
    static constexpr std::int32_t kDefaultSamples = 4;

    Zorvek3D();

    // Places the board's tiles.
    void RebuildScene() override;
    // Repaints the frame (background erased) and the status text.
    void Redraw() override;
    void ResetViewSettings() override;
    void ReadViewSetting(const std::string& key, const std::string& value) override;
    void WriteViewSettings(std::string& text) override;

    // Slots the 3D edition adds: draw the picture (false: nothing drawn),
    // load the camera, add to the board tilt. Nothing happens here; ZorvekGL draws.
    virtual bool DrawFrame();
    // Here it only keeps the camera matrix for picking; ZorvekGL loads it too.
    virtual void ApplyCamera();
    virtual void TiltBoard(float dx, float dy, float dz);

    void ResetCamera();
    void ResetTilt();
    // Places `grid` (the board, or the layout editor's grid, which is
    // centred on the whole grid) and keeps its centre.
    void PlaceTiles(LayoutGrid& grid);
    // The projection for the stored canvas size.
    void SetProjection();
    // A key code of the toolkit: arrows, Home and End turn the camera, the
    // numeric keypad and Page Up/Down move it. ApplyCamera follows every key.
    void OnKey(int keyCode);

    // A released button at canvas pixel (x, y): in play the free tile under
    // the pointer goes to OnTileClicked (EmptyCell when none); in the
    // layout editor a tile is removed (remove) or placed on the lowest
    // level with a free 2 x 2 block under the pointer.
    void ClickAt(int x, int y, bool remove);
    // Where the last frame drew a point of tile `tile`'s box (its own
    // coordinates), in canvas pixels; z is the projected depth.
    gl_math::Vec3 TilePointOnCanvas(int tile, const gl_math::Vec3& local) const;
    // The middle of its upper face (scene::UpperFace) on the canvas.
    gl_math::Vec3 FaceCentreOnCanvas(int tile) const;

    gl_math::Mat4 CameraMatrix() const;
    gl_math::Mat4 TiltMatrix() const;

    // The largest texture the driver takes; 0 until known. A TextureSize
    // above it falls back to the default when the textures are made.
    std::int32_t maxTextureSize = 0;

    // ---- Settings ("3D values") ----
    bool view2D = false;
    bool moveBoard = true;
    bool bumpMapping = true;
    std::int32_t textureSize = kDefaultTextureSize;
    Colour levelColors[kLevels];
    float minZoom = 0.0f;
    float maxZoom = 500.0f;
    float stepRotation = 5.0f;
    float rotationAngle = 0.5f;
    float bumpTranslate = 0.025f;
    bool multiSample = false;
    std::int32_t nbSamples = kDefaultSamples;
    gl_math::Vec3 lightPosition{0.0f, 0.0f, scene::kCameraDistance};  // kept and written back only

    // ---- View state ----
    scene::CameraState camera;  // P and the angles a1, a2, a3
    scene::Tilt tilt;
    float aspect = 4.0f / 3.0f;
    gl_math::Mat4 projection;
    gl_math::Mat4 cameraMatrix;
    gl_math::Mat4 tileMatrices[kTileCount];  // as last drawn, for picking
    scene::Centre centre;
    const scene::SceneGeometry geometry;

private:
    bool TileUnderPointer(int x, int y, const gl_math::Mat4& model, const scene::Ray& ray) const;
    void ClickInEditor(int x, int y, bool remove, const scene::Ray& ray);
};
