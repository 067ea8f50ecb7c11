/*
 * Keeps the state of the 3D view and derives its matrices through the functions in scene. Settings
 * arrive one key at a time through ReadViewSetting and leave as text through WriteViewSettings;
 * both work on the same fields and key names. Changing a field does not update what was computed
 * from it: SetProjection refreshes aspect and projection, PlaceTiles the tile positions and the
 * camera, ApplyCamera the camera alone. Since the camera depends on aspect and, when fitted, on
 * the placed tiles, those have to be current first.
 */
#include "view3d/zorvek3d.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include <wx/defs.h>

#include "view3d/scene_fit.h"

namespace {

// Numbers are read and written without the locale: a decimal comma would
// make the file unreadable on the next start.
template <typename Number>
bool ReadNumber(const std::string& text, Number& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    Number read{};
    const std::from_chars_result result = std::from_chars(first, last, read);
    // Text after the number is ignored: "12 px" reads as 12, and "0.5" read as an integer gives 0.
    // An empty, malformed or out-of-range text returns false and leaves value as it was.
    if (result.ec != std::errc() || result.ptr == first) return false;
    value = read;
    return true;
}

bool ReadFlag(const std::string& text, bool& value) {
    int number = 0;
    if (!ReadNumber(text, number)) return false;
    // Any number other than 0 switches the flag on, so 2 and -1 count as true.
    value = number != 0;
    return true;
}

// Only among the offered choices; anything else leaves the value alone.
bool ReadChoice(const std::string& text, std::int32_t& value, const std::int32_t* first, const std::int32_t* last) {
    std::int32_t number = 0;
    if (!ReadNumber(text, number) || std::find(first, last, number) == last) return false;
    value = number;
    return true;
}

// "r g b", exactly three numbers; alpha is always 255.
bool ReadLevelColour(const std::string& value, Colour& colour) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t space = value.find(' ', at);
        const std::size_t end = space == std::string::npos ? value.size() : space;
        // An empty stretch between two spaces is no part, so extra spaces around the numbers do no
        // harm.
        if (end > at) parts.push_back(value.substr(at, end - at));
        at = end + 1;
    }
    int rgb[3];
    if (parts.size() != 3) return false;
    // All three numbers are read before colour is written, so a bad one never leaves a
    // half-changed colour.
    for (int i = 0; i < 3; ++i)
        if (!ReadNumber(parts[i], rgb[i])) return false;
    colour = Colour{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                    static_cast<std::uint8_t>(rgb[2]), 255};
    return true;
}

std::string FloatText(float value) {
    char buffer[64];
    // Six decimals in fixed notation, so 0.025 becomes 0.025000. The largest float needs 39 digits
    // before the point, which with sign, point and decimals is 47 characters and fits the buffer.
    // No terminating zero is written; result.ptr marks the end.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

void Line(std::string& text, const char* key, const std::string& value) {
    std::string line = key;
    // Pads the key so that the equals signs line up. The longest keys, those of the level colours,
    // have 16 characters; one of more than 17 would be cut here and no longer match when read.
    line.resize(17, ' ');
    text += "\n" + line + "= " + value;
}

// Indexed by level and used for both reading and writing, so the order must follow levelColors.
const char* const kLevelKeys[kLevels] = {"RGBLevel[0]Color", "RGBLevel[1]Color", "RGBLevel[2]Color",
                                         "RGBLevel[3]Color", "RGBLevel[4]Color"};

scene::CameraKey KeyFor(int keyCode) {
    using scene::CameraKey;
    switch (keyCode) {
        case WXK_UP: return CameraKey::Up;
        case WXK_DOWN: return CameraKey::Down;
        case WXK_LEFT: return CameraKey::Left;
        case WXK_RIGHT: return CameraKey::Right;
        case WXK_HOME: return CameraKey::Home;
        case WXK_END: return CameraKey::End;
        case WXK_NUMPAD1: return CameraKey::Pad1;
        case WXK_NUMPAD2: return CameraKey::Pad2;
        case WXK_NUMPAD3: return CameraKey::Pad3;
        case WXK_NUMPAD4: return CameraKey::Pad4;
        case WXK_NUMPAD6: return CameraKey::Pad6;
        case WXK_NUMPAD7: return CameraKey::Pad7;
        case WXK_NUMPAD8: return CameraKey::Pad8;
        case WXK_NUMPAD9: return CameraKey::Pad9;
        case WXK_PAGEUP: return CameraKey::PageUp;
        case WXK_PAGEDOWN: return CameraKey::PageDown;
        // Keys without a camera movement, the middle key of the number pad among them, end up here
        // and leave the camera as it is.
        default: return CameraKey::None;
    }
}

}  // namespace

Zorvek3D::Zorvek3D() {
    // Mat4 does not initialise its elements, so the matrices get a defined value before the first
    // projection and placement.
    projection = gl_math::Identity();
    cameraMatrix = gl_math::Identity();
    for (gl_math::Mat4& m : tileMatrices) m = gl_math::Identity();
    ResetViewSettings();
    ResetCamera();
}

void Zorvek3D::RebuildScene() { PlaceTiles(board); }

void Zorvek3D::Redraw() {
    link.RefreshFrame(true);
    UpdateStatusText();
}

// Sets the fields alone; the camera and light positions are left as they are. As view2D may change
// here, projection and tile positions still belong to the former view until SetProjection and
// PlaceTiles run.
void Zorvek3D::ResetViewSettings() {
    view2D = false;
    moveBoard = true;
    bumpMapping = true;
    textureSize = kDefaultTextureSize;
    for (int level = 0; level < kLevels; ++level) {
        // Even levels are white and odd ones grey, so that tiles on neighbouring levels can be
        // told apart.
        const std::uint8_t v = level % 2 == 0 ? 255 : 200;
        levelColors[level] = Colour{v, v, v, 255};
    }
    minZoom = 0.0f;
    maxZoom = 500.0f;
    stepRotation = 5.0f;
    rotationAngle = 0.5f;
    bumpTranslate = 0.025f;
    multiSample = false;
    nbSamples = kDefaultSamples;
}

// An unknown key or an unreadable value leaves the settings unchanged, so the defaults from
// ResetViewSettings survive if that ran first. Keys are compared exactly, including case.
void Zorvek3D::ReadViewSetting(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty()) return;
    if (key == "view2D") ReadFlag(value, view2D);
    else if (key == "MoveBoard") ReadFlag(value, moveBoard);
    else if (key == "BumpMapping") ReadFlag(value, bumpMapping);
    else if (key == "TextureSize") ReadChoice(value, textureSize, std::begin(kTextureSizes), std::end(kTextureSizes));
    else if (key == "XPosition") ReadNumber(value, camera.position.x);
    else if (key == "YPosition") ReadNumber(value, camera.position.y);
    else if (key == "ZPosition") ReadNumber(value, camera.position.z);
    else if (key == "lightPosX") ReadNumber(value, lightPosition.x);
    else if (key == "lightPosY") ReadNumber(value, lightPosition.y);
    else if (key == "lightPosZ") ReadNumber(value, lightPosition.z);
    else if (key == "MinZoom") ReadNumber(value, minZoom);
    else if (key == "MaxZoom") ReadNumber(value, maxZoom);
    else if (key == "StepRotation") ReadNumber(value, stepRotation);
    else if (key == "RotationAngle") ReadNumber(value, rotationAngle);
    else if (key == "BumpTranslate") ReadNumber(value, bumpTranslate);
    else if (key == "MultiSample") ReadFlag(value, multiSample);
    else if (key == "NbSamples") ReadChoice(value, nbSamples, std::begin(kSampleCounts), std::end(kSampleCounts));
    else {
        for (int level = 0; level < kLevels; ++level)
            if (key == kLevelKeys[level]) ReadLevelColour(value, levelColors[level]);
    }
}

// Appends to text, each entry beginning with its own line break, so the result does not end in
// one. Of the camera just the position is written; its angles and the tilt are not. Every key
// written here needs its branch in ReadViewSetting.
void Zorvek3D::WriteViewSettings(std::string& text) {
    text += "\n\n; 3D values";
    Line(text, "view2D", std::to_string(view2D ? 1 : 0));
    Line(text, "MoveBoard", std::to_string(moveBoard ? 1 : 0));
    Line(text, "BumpMapping", std::to_string(bumpMapping ? 1 : 0));
    Line(text, "TextureSize", std::to_string(textureSize));
    for (int level = 0; level < kLevels; ++level) {
        const Colour& c = levelColors[level];
        // std::to_string widens the byte to an int, so the digits are written and not a character.
        // Alpha is left out because ReadLevelColour sets it to 255.
        Line(text, kLevelKeys[level], std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
    }
    Line(text, "XPosition", FloatText(camera.position.x));
    Line(text, "YPosition", FloatText(camera.position.y));
    Line(text, "ZPosition", FloatText(camera.position.z));
    Line(text, "lightPosX", FloatText(lightPosition.x));
    Line(text, "lightPosY", FloatText(lightPosition.y));
    Line(text, "lightPosZ", FloatText(lightPosition.z));
    Line(text, "MinZoom", FloatText(minZoom));
    Line(text, "MaxZoom", FloatText(maxZoom));
    Line(text, "StepRotation", FloatText(stepRotation));
    Line(text, "RotationAngle", FloatText(rotationAngle));
    Line(text, "BumpTranslate", FloatText(bumpTranslate));
    Line(text, "MultiSample", std::to_string(multiSample ? 1 : 0));
    Line(text, "NbSamples", std::to_string(nbSamples));
}

bool Zorvek3D::DrawFrame() { return false; }
void Zorvek3D::ApplyCamera() {
    // In the flat view the stored matrix keeps its last value.
    if (!view2D) cameraMatrix = CameraMatrix();
}
void Zorvek3D::TiltBoard(float, float, float) {}

// The angles a1 to a3 are kept, and cameraMatrix changes with the next ApplyCamera.
void Zorvek3D::ResetCamera() { camera.position = gl_math::Vec3{0.0f, 0.0f, scene::kCameraDistance}; }

void Zorvek3D::ResetTilt() { tilt = scene::Tilt{}; }

void Zorvek3D::PlaceTiles(LayoutGrid& grid) {
    // The editor is recognised by address, so the editor member itself must be passed; a copy of
    // it would be centred like a game board.
    centre = scene::PlaceTiles(grid, &grid == &editor, view2D);
    // The camera's fitted distance follows the layout.
    ApplyCamera();
}

void Zorvek3D::SetProjection() {
    // Aspect comes first because the projection is built from it. The camera matrix uses it too
    // but is not renewed here, so a change of size also needs ApplyCamera.
    aspect = scene::Aspect(canvasWidth, canvasHeight);
    projection = scene::Projection(aspect, view2D);
}

void Zorvek3D::OnKey(int keyCode) {
    scene::ApplyCameraKey(camera, KeyFor(keyCode), frameRate);
    ApplyCamera();
}

gl_math::Mat4 Zorvek3D::CameraMatrix() const {
    // Fitting the board to the window scales the player's distance (225 by
    // default) so that the layout itself fills the view. The layout editor
    // keeps the whole grid in view.
    scene::CameraState seen = camera;
    // Works on a copy, so the player's own distance stays in camera and is what gets saved. It
    // acts as a factor on the fitted distance: 225 gives exactly that distance, 450 twice as much.
    if (preferences.fitBoard && !editorMode)
        seen.position.z *= scene::FitCameraDistance(board, aspect, scene::kFitShare) / scene::kCameraDistance;
    return scene::CameraMatrix(seen, aspect, view2D);
}

gl_math::Mat4 Zorvek3D::TiltMatrix() const { return scene::TiltMatrix(tilt, aspect, view2D); }
