/*
 * Draws the scene kept by the base class with fixed-function OpenGL. InitGL has to run first with
 * a current context, because it probes the driver, sets the fixed state and makes ContextReady
 * able to succeed; the loaders then turn pictures into textures. DrawFrame clears, draws the
 * background and then the editor's or the game's tiles, and it stores each drawn tile's model
 * matrix so that picking works on what was drawn. The camera is kept apart in cameraCopy and
 * multiplied with a model matrix at each load. ReleaseGL and ReleaseView end the cycle, after
 * which InitGL may start it again.
 */
#include "view3d/zorvek_gl.h"

#include <algorithm>
#include <cmath>
#include <chrono>

#include <wx/defs.h>

#include "images/resampler.h"

namespace {

using gl_math::Mat4;
using gl_math::Vec3;

// The seven vertex buffers, in this order.
enum Buffer { kBox, kShearedBox, kBoxTex, kQuad, kQuadTex, kShell, kShadow };

// Textures 0 to 42 are faces, 43 to 84 the height maps of faces 0 to 41, and those from 85 on the
// inverted maps. Face 3 thus owns textures 3, 46 and 88.
constexpr int kHeightMapsFirst = 43;
constexpr int kInvertedMapsFirst = 85;

// Fills the texture bound at the moment, so the caller binds first. A pixel size other than 4
// bytes is sent as RGB.
void Upload(const PixelImage& image) {
    const int bpp = image.BytesPerPixel();
    // Rows are read without padding. With OpenGL's default alignment of 4, a row of two 3-byte
    // pixels would be taken as 8 bytes instead of 6 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, bpp, image.Width(), image.Height(), 0, bpp == 4 ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, image.Pixels());
}

// The default minifying filter expects mipmaps, and none are uploaded; without this call the
// texture would be incomplete and would not be applied.
void LinearFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Colour4(const Colour& c, int alpha) { glColor4ub(c.r, c.g, c.b, static_cast<GLubyte>(alpha)); }

void TextureMode(GLint mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

// Needs one of the two box vertex arrays to be the current source; both keep the upper face at the
// same index.
void UpperFace() { glDrawArrays(GL_TRIANGLES, scene::kUpperFaceFirst, 6); }

// A grey copy of a face for the emboss (inverted for the second pass).
PixelImage HeightMap(const PixelImage& face, bool inverted) {
    PixelImage grey(face.Width(), face.Height(), 3);
    // Failure is passed on as an image without pixels, which LoadTileSet tests before uploading.
    if (!grey.HasPixels() || !grey.Blit(face)) return PixelImage();
    if (inverted) grey.ToInvertedGrey();
    else grey.ToGrey();
    return grey;
}

}  // namespace

ZorvekGL::ZorvekGL() {
    title += " GL";
    cameraCopy = gl_math::Identity();
    currentModel = gl_math::Identity();
    // Face textures are plain face-sized pictures: the boxes have sides of their own.
    tileImages.makeShadows = false;
    tileImages.drawEdges = false;
}

// False until InitGL has run once, so a loader called earlier reads its files but makes no OpenGL
// call.
bool ZorvekGL::ContextReady() { return initialised_ && canvas.makeCurrent && canvas.makeCurrent(); }

// Needs a current context. It may run again after a change of settings: the probe and the vertex
// buffers are made once, the rest of the state is set anew.
void ZorvekGL::InitGL() {
    if (!probed_) {
        Probe();
        probed_ = true;
        combinePath = SinglePassEmboss();
        // The single-pass relief derives the inverted map while drawing, so it never reads the
        // textures from kInvertedMapsFirst on and a smaller texture count is enough.
        if (combinePath) {
            useVertexBuffers = hasVertexBuffers;
            textureCount = kCombineTextureCount;
        }
        // Starting from 0 means that a failed query leaves the limit unknown, and LoadTileSet then
        // skips its size check.
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        maxTextureSize = maxSize;
    }
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    OnViewResized();
    glMatrixMode(GL_MODELVIEW);
    // ApplyCamera does nothing in 2D, so a camera left over from the 3D view has to be cleared
    // here.
    if (view2D) {
        cameraCopy = gl_math::Identity();
        glLoadMatrixf(cameraCopy.m);
    }
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(backgroundColor.r / 255.0f, backgroundColor.g / 255.0f, backgroundColor.b / 255.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // The relief passes and the face are drawn over one another at equal depth; with GL_LESS
    // everything after the first pass would be rejected.
    glDepthFunc(GL_LEQUAL);
    // A fading tile is drawn without the depth test, so culling is what keeps its far sides from
    // being added to the picture.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (useVertexBuffers && !buffersMade_) MakeBuffers();
    initialised_ = true;
    // On the first run the ApplyCamera inside ResizeView returned early, as initialised_ was still
    // false, so the camera is loaded now.
    ApplyCamera();
}

// Returns false before the first InitGL as well, because ContextReady requires a finished
// initialisation.
bool ZorvekGL::ResetDrawingState() {
    if (!ContextReady()) return false;
    InitGL();
    return true;
}

void ZorvekGL::MakeBuffers() {
    // The entries must stay in the order of the Buffer enum, since ArraySource picks a buffer by
    // that index.
    const struct {
        const float* data;
        std::size_t bytes;
    } contents[kBufferCount] = {
        {geometry.box, sizeof geometry.box},          {geometry.shearedBox, sizeof geometry.shearedBox},
        {geometry.boxTexCoords, sizeof geometry.boxTexCoords}, {geometry.quad, sizeof geometry.quad},
        {geometry.quadTexCoords, sizeof geometry.quadTexCoords}, {geometry.shell, sizeof geometry.shell},
        {geometry.shadow, sizeof geometry.shadow},
    };
    glGenBuffersARB(kBufferCount, buffers_);
    for (int k = 0; k < kBufferCount; ++k) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers_[k]);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(contents[k].bytes), contents[k].data,
                        GL_STATIC_DRAW_ARB);
    }
    // While a buffer is bound, array pointers are read as offsets into it, so it is unbound before
    // anything passes plain memory addresses.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    buffersMade_ = true;
}

void ZorvekGL::OnViewResized() {
    wxSize size = canvas.clientSize ? canvas.clientSize() : link.FrameClientSize();
    ResizeView(size.x, size.y);
}

void ZorvekGL::ResizeView(int width, int height) {
    // Stored before the calls below, because SetProjection works from the stored size. Picking
    // uses it too, so it stays in window units.
    canvasWidth = width;
    canvasHeight = height;
    // Sizes and pointer positions count window units; the drawable has the
    // screen's own pixels, which the picture must cover.
    const double scale = canvas.contentScale ? canvas.contentScale() : 1.0;
    // Only the viewport is scaled: 800 x 600 units at a scale of 1.5 give 1200 x 900 pixels, while
    // canvasWidth remains 800.
    glViewport(0, 0, static_cast<GLsizei>(std::lround(width * scale)), static_cast<GLsizei>(std::lround(height * scale)));
    glMatrixMode(GL_PROJECTION);
    SetProjection();
    glLoadMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
    // The camera that frames the board depends on the canvas's shape.
    ApplyCamera();
}

void ZorvekGL::ApplyCamera() {
    if (view2D || !initialised_) return;
    // Picking reads cameraMatrix and drawing reads cameraCopy; setting both together keeps clicks
    // in line with the picture.
    cameraMatrix = CameraMatrix();
    cameraCopy = cameraMatrix;
    glMatrixMode(GL_MODELVIEW);
    // The model matrix acts first and the camera second, so the camera can change without the tile
    // being placed again.
    glLoadMatrixf(gl_math::Multiply(cameraCopy, currentModel).m);
}

// The angles add up even before OpenGL is ready; the next frame picks them up through TiltMatrix.
// The matrix loaded here only serves until LoadModelMatrix replaces it for the first tile drawn.
void ZorvekGL::TiltBoard(float dx, float dy, float dz) {
    if (view2D) return;
    tilt.t1 += dx;
    tilt.t2 += dy;
    tilt.t3 += dz;
    currentModel = gl_math::Inverse(TiltMatrix());
    if (!initialised_) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(gl_math::Multiply(cameraCopy, currentModel).m);
}

void ZorvekGL::ReportUnreadable(const std::string& name) {
    ShowMessage(name + " : " + MessageTexts[Message::MesReadError], wxOK | wxICON_EXCLAMATION);
}

bool ZorvekGL::LoadTileSet(bool report) {
    // The size must be a power of two that the driver takes.
    if (maxTextureSize > 0 && textureSize > maxTextureSize) textureSize = kDefaultTextureSize;
    if (!tileImages.LoadForFaceSize(DataFile(tileSetsFolder, tileSetFile), textureSize)) {
        if (report) ReportUnreadable(tileSetFile);
        return false;
    }
    // Done before the context check, so the tiles are placed even when textures cannot be made
    // yet. That case still counts as success.
    RebuildScene();
    if (!ContextReady()) return true;

    // Covers the whole array although fewer names may have been generated; glDeleteTextures
    // ignores zeros.
    if (texturesMade_) glDeleteTextures(kTextureCount, textures_);
    glGenTextures(textureCount, textures_);
    texturesMade_ = true;
    for (int i = 0; i < textureCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        LinearFilters();
        if (i < kHeightMapsFirst) {
            if (const PixelImage* face = tileImages.Face(i)) Upload(*face);
            continue;
        }
        // Texture 46 is made from face 46 - 43 = 3, and texture 88 from face 88 - 85 = 3,
        // inverted. A missing face leaves its texture without a picture but does not stop the
        // loop.
        const bool inverted = i >= kInvertedMapsFirst;
        const PixelImage* face = tileImages.Face(i - (inverted ? kInvertedMapsFirst : kHeightMapsFirst));
        if (!face) continue;
        const PixelImage map = HeightMap(*face, inverted);
        if (map.HasPixels()) Upload(map);
    }
    return true;
}

// No file name is a valid choice and not an error: DrawSides then paints the sides in one plain
// colour.
bool ZorvekGL::LoadSideTexture(bool report) {
    if (sideTextureFile.empty()) return true;
    if (!tileImages.LoadSideStrip(DataFile(texturesFolder, sideTextureFile), textureSize)) {
        if (report) ReportUnreadable(sideTextureFile);
        return false;
    }
    if (!ContextReady()) return true;
    if (sideTexturesMade_) glDeleteTextures(3, sideTextures_);
    glGenTextures(3, sideTextures_);
    sideTexturesMade_ = true;
    // The order is fixed by DrawSides: texture 0 goes on the X sides, 1 on the Y sides and 2 on
    // the lower face.
    for (int i = 0; i < 3; ++i) {
        glBindTexture(GL_TEXTURE_2D, sideTextures_[i]);
        LinearFilters();
        if (const PixelImage* strip = tileImages.SideStrip(i)) Upload(*strip);
    }
    return true;
}

bool ZorvekGL::LoadBackground(bool report) {
    if (backgroundFile.empty()) return true;
    PixelImage image;
    if (!image.LoadFromFile(DataFile(backgroundsFolder, backgroundFile))) {
        if (report) ReportUnreadable(backgroundFile);
        return false;
    }
    if (!ContextReady()) return true;
    // The largest power of two, within the driver's limit, that is not
    // larger than the picture, in each direction.
    int width = std::max<int>(maxTextureSize, 64), height = width;
    while (width > image.Width() && width > 1) width /= 2;
    while (height > image.Height() && height > 1) height /= 2;
    // With a limit of 4096, a picture of 1000 x 600 becomes 512 x 512, each direction being halved
    // on its own.
    PixelImage scaled(width, height, 3);
    const bool sameSize = width == image.Width() && height == image.Height();
    if (!scaled.HasPixels()) return false;
    if (sameSize) scaled.Blit(image);
    else if (!Resampler(Resample::Lanczos3).Rescale(image, scaled)) return false;

    // The old texture is deleted only after the new picture has been scaled, so a failure above
    // leaves the previous background in place.
    if (backgroundMade_) glDeleteTextures(1, &background_);
    glGenTextures(1, &background_);
    backgroundMade_ = true;
    glBindTexture(GL_TEXTURE_2D, background_);
    LinearFilters();
    Upload(scaled);
    return true;
}

// Needs the context to be current, since the names are deleted in it; ReleaseView then forgets
// them.
void ZorvekGL::ReleaseGL() {
    if (buffersMade_) glDeleteBuffersARB(kBufferCount, buffers_);
    if (texturesMade_) glDeleteTextures(kTextureCount, textures_);
    if (sideTexturesMade_) glDeleteTextures(3, sideTextures_);
    if (backgroundMade_) glDeleteTextures(1, &background_);
    ReleaseView();
}

// Clears names and flags only. The probe results are kept; the next InitGL makes the vertex
// buffers again, but textures come back only through the loaders.
void ZorvekGL::ReleaseView() {
    // No OpenGL here: at exit the context went with the canvas, and it took
    // whatever the canvas had not freed with it.
    buffersMade_ = texturesMade_ = sideTexturesMade_ = backgroundMade_ = false;
    std::fill(std::begin(textures_), std::end(textures_), 0u);
    std::fill(std::begin(sideTextures_), std::end(sideTextures_), 0u);
    std::fill(std::begin(buffers_), std::end(buffers_), 0u);
    background_ = 0;
    initialised_ = false;
}

void ZorvekGL::VertexSource(int buffer, const float* data) { ArraySource(buffer, data, false); }

void ZorvekGL::TexCoordSource(int buffer, const float* data) { ArraySource(buffer, data, true); }

// From vertex buffer `buffer` when there are vertex buffers, else straight from `data`.
void ZorvekGL::ArraySource(int buffer, const float* data, bool texCoords) {
    // The pointer call records the buffer bound at that moment, so binding comes first, and
    // vertices and texture coordinates can come from different buffers. With a buffer bound, a
    // null pointer means offset 0.
    const void* pointer = data;
    if (useVertexBuffers) {
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffers_[buffer]);
        pointer = nullptr;
    }
    if (texCoords) glTexCoordPointer(2, GL_FLOAT, 0, pointer);
    else glVertexPointer(3, GL_FLOAT, 0, pointer);
}

void ZorvekGL::UnbindArrayBuffer() {
    if (useVertexBuffers) glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

bool ZorvekGL::DrawFrame() {
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!backgroundFile.empty()) DrawBackground();

    const bool multisample = hasMultisample;
    if (multisample) glEnable(GL_MULTISAMPLE_ARB);
    // Has to follow DrawBackground, which switches blending off.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (editorMode) DrawEditorTiles();
    else DrawGameTiles();
    if (multisample) glDisable(GL_MULTISAMPLE_ARB);

    // Measures the time spent in this function. 5 ms give a rate of 200 and 1500 ms give 1; under
    // 1 ms, where the division would fail, 60 is assumed.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // A frame of over a second still counts as one frame per second: the
    // camera keys divide by the rate.
    frameRate = elapsed < 1 ? 60 : std::max<std::int32_t>(1, static_cast<std::int32_t>(1000 / elapsed));
    return true;
}

void ZorvekGL::DrawBackground() {
    // With both matrices at identity the quad's coordinates are clip coordinates, so neither
    // camera nor tilt moves the background.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    VertexSource(kQuad, geometry.quad);
    TexCoordSource(kQuadTex, geometry.quadTexCoords);
    // Switching the test off also stops depth writes, so the background cannot hide a tile drawn
    // later.
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, background_);
    // The background is uploaded as RGB, and in this mode such a texture ignores the current
    // colour, which the last frame left at translucent black.
    TextureMode(GL_DECAL);
    glDrawArrays(GL_TRIANGLES, 0, scene::kQuadVertices);
    glEnable(GL_DEPTH_TEST);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    UnbindArrayBuffer();
    // The tiles load only the model-view matrix, so the projection has to be restored here.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(cameraCopy.m);
}

// Expects the model-view matrix mode. Shifts applied later with glTranslatef are not stored in
// tileMatrices, so picking uses the tile's resting place.
void ZorvekGL::LoadModelMatrix(int tile, const Vec3& s, const Mat4& tiltMatrix) {
    const Mat4 m = scene::TileModelMatrix(s, tiltMatrix);
    tileMatrices[tile] = m;
    currentModel = m;
    glLoadMatrixf(gl_math::Multiply(cameraCopy, m).m);
}

void ZorvekGL::DrawSides(int level, int alpha) {
    if (!sideTextureFile.empty() && sideTexturesMade_) {
        TextureMode(GL_MODULATE);
        Colour4(levelColors[level], alpha);
        glBindTexture(GL_TEXTURE_2D, sideTextures_[2]);
        glDrawArrays(GL_TRIANGLES, scene::kLowerFaceFirst, 6);
        glBindTexture(GL_TEXTURE_2D, sideTextures_[1]);
        // Twelve vertices are two opposite sides of two triangles each.
        glDrawArrays(GL_TRIANGLES, scene::kYSidesFirst, 12);
        glBindTexture(GL_TEXTURE_2D, sideTextures_[0]);
        glDrawArrays(GL_TRIANGLES, scene::kXSidesFirst, 12);
    } else {
        TextureMode(GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, textures_[kBlankFace]);
        Colour4(sidesColor, alpha);
        // One call covers the lower face and all the sides, which relies on them lying together at
        // the end of the box arrays.
        glDrawArrays(GL_TRIANGLES, scene::kLowerFaceFirst, scene::kBoxVertices - scene::kLowerFaceFirst);
    }
}

void ZorvekGL::DrawEditorTiles() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (view2D) VertexSource(kShearedBox, geometry.shearedBox);
    else VertexSource(kBox, geometry.box);
    TexCoordSource(kBoxTex, geometry.boxTexCoords);
    // A game frame whose last drawn tile was fading leaves the depth test off.
    glEnable(GL_DEPTH_TEST);
    const Mat4 tiltMatrix = TiltMatrix();
    for (int i = 0; i < kTileCount; ++i) {
        const TileRecord& tile = editor.tiles[i];
        if (tile.face == EmptyCell) continue;
        LoadModelMatrix(i, scene::StoredPosition(tile), tiltMatrix);
        DrawSides(tile.level, 255);
        glBindTexture(GL_TEXTURE_2D, textures_[kBlankFace]);
        Colour4(levelColors[tile.level], 255);
        UpperFace();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    UnbindArrayBuffer();
}

// Falls evenly from 255 to 0: with a removeTileTime of 400, t = 100 gives 255 - 63 = 192. A time
// of 0 ends the effect without reaching the division.
int ZorvekGL::FadingAlpha() {
    if (!effectRunning) return 255;
    const std::int64_t t = effectClock ? effectClock() : stopwatch.Time();
    const std::int64_t total = removeTileTime;
    if (t < total) return static_cast<int>(255 - t * 255 / total);
    // The call that finds the time used up also ends the effect, so the removed pair is no longer
    // drawn in that same frame.
    effectRunning = false;
    removedTile[0] = removedTile[1] = EmptyCell;
    return 0;
}

// Draws the relief and leaves a multiplying blend function and texture unit 0 active; the caller
// must then draw the face itself and restore the blending.
void ZorvekGL::Emboss(int face) {
    const GLuint height = textures_[kHeightMapsFirst + face];
    if (combinePath) {
        // One pass: unit 0 the height map, unit 1 the same map shifted and
        // inverted, added with a bias of one half.
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, height);
        TextureMode(GL_REPLACE);
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, height);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        // With a bumpTranslate of 0.025, the point (0.5, 0.5) reads the second map at (0.475,
        // 0.475).
        glTranslatef(-bumpTranslate, -bumpTranslate, 0.0f);
        glMatrixMode(GL_MODELVIEW);
        TextureMode(GL_COMBINE_ARB);
        // The result is a + (1 - b) - 0.5. On even ground a equals b and gives 0.5, which the
        // doubling blend turns into an unchanged face; a = 0.8 and b = 0.6 give 0.7, a factor of
        // 1.4.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_ADD_SIGNED_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_ONE_MINUS_SRC_COLOR);
        UpperFace();
        // Unit 1 is switched off again, or the sides, faces and shadows that follow would be
        // combined with the height map too.
        glDisable(GL_TEXTURE_2D);
        glActiveTextureARB(GL_TEXTURE0_ARB);
    } else {
        // Two passes: the height map, then the shifted inverted one added.
        TextureMode(GL_DECAL);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glBindTexture(GL_TEXTURE_2D, height);
        UpperFace();
        glBlendFunc(GL_ONE, GL_ONE);
        glMatrixMode(GL_TEXTURE);
        glTranslatef(-bumpTranslate, -bumpTranslate, 0.0f);
        glMatrixMode(GL_MODELVIEW);
        glBindTexture(GL_TEXTURE_2D, textures_[kInvertedMapsFirst + face]);
        UpperFace();
        // The face drawn next uses the same texture matrix and would otherwise be shifted as well.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    // The face drawn next is multiplied with the relief at twice its strength.
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
}

void ZorvekGL::DrawGameTiles() {
    // Called before the loop because it may end the effect, and the loop reads effectRunning and
    // removedTile.
    const int a = FadingAlpha();
    const Mat4 tiltMatrix = TiltMatrix();
    for (int i = 0; i < kTileCount; ++i) {
        if (combinePath) {
            glClientActiveTextureARB(GL_TEXTURE1_ARB);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            TexCoordSource(kBoxTex, geometry.boxTexCoords);
            glClientActiveTextureARB(GL_TEXTURE0_ARB);
        }
        // Set again for each tile, since the shell and the shadows replace the vertex source and
        // the coordinates are disabled further down.
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        TexCoordSource(kBoxTex, geometry.boxTexCoords);
        glEnableClientState(GL_VERTEX_ARRAY);
        if (view2D) VertexSource(kShearedBox, geometry.shearedBox);
        else VertexSource(kBox, geometry.box);

        const TileRecord& tile = board.tiles[i];
        const int fading = !effectRunning ? -1 : i == removedTile[0] ? 0 : i == removedTile[1] ? 1 : -1;
        // The matrix of a skipped tile goes stale, which does no harm as picking passes over empty
        // cells too.
        if (tile.face == EmptyCell && fading < 0) continue;
        LoadModelMatrix(i, scene::StoredPosition(tile), tiltMatrix);
        // A removed tile's cell may already be empty, so its face comes from the copy kept for the
        // effect.
        const int face = fading >= 0 ? removedFace[fading] : tile.face;

        int alpha = 255;
        // At a = 192 the tile has risen by 63 * 0.25 = 15.75.
        if (fading >= 0) {
            // It rises toward the viewer as it fades, over whatever is in front.
            glTranslatef(0.0f, 0.0f, (255 - a) * 0.25f);
            glDisable(GL_DEPTH_TEST);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            alpha = a;
        } else {
            glEnable(GL_DEPTH_TEST);
        }
        DrawSides(tile.level, alpha);

        // A paused board hides the faces behind the blank one, without relief or selection marks.
        if (board.Paused) {
            glBindTexture(GL_TEXTURE_2D, textures_[kBlankFace]);
        } else {
            // The blending that Emboss leaves behind ignores alpha, so a fading tile goes without
            // relief.
            if (bumpMapping && fading < 0 && IsFace(static_cast<std::uint8_t>(face))) Emboss(face);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            if (face <= kBlankFace) glBindTexture(GL_TEXTURE_2D, textures_[face]);
            TextureMode(GL_MODULATE);
        }
        Colour4(levelColors[tile.level], alpha);
        UpperFace();

        if (combinePath) {
            glClientActiveTextureARB(GL_TEXTURE1_ARB);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glClientActiveTextureARB(GL_TEXTURE0_ARB);
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent black for the shell and the shadows; modulated with whatever texture is
        // still bound, black stays black.
        glColor4f(0.0f, 0.0f, 0.0f, 0.5f);

        if (!board.Paused && fading < 0 &&
            (board.IsHinted(i) || i == board.SelectedTile || i == board.SecondTile)) {
            VertexSource(kShell, geometry.shell);
            // The shell is moved for the sheared box and moved back, so the shadows start from the
            // tile's own place.
            if (view2D) glTranslatef(2.5f, 2.5f, 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, scene::kBoxVertices);
            if (view2D) glTranslatef(-2.5f, -2.5f, 0.0f);
        }

        // Lifts the shadows just off the face so that the two do not compete at equal depth. No
        // undo is needed, as the next tile loads its own matrix.
        glTranslatef(0.0f, 0.0f, 0.25f);
        if (shadows) {
            VertexSource(kShadow, geometry.shadow);
            const ShadowFlags& flags = board.shadows[i];
            for (const scene::ShadowGroup& group : scene::kShadowGroups) {
                // Either flag is enough, and a group with both set is still drawn once, so it does
                // not darken twice. A negative otherFlag means there is no second one.
                const bool set = flags.flag[group.flag] || (group.otherFlag >= 0 && flags.flag[group.otherFlag]);
                if (set) glDrawArrays(GL_TRIANGLES, group.first, group.count);
            }
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    UnbindArrayBuffer();
}
