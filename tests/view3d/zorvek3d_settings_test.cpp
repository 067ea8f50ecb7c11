// The "3D values" section of the settings file, written and read headless.

#include <gtest/gtest.h>

#include <clocale>

#include "view3d/zorvek3d.h"

namespace {

// Checks that the view settings survive the trip through text: WriteViewSettings puts out the
// whole block, and ReadViewSetting takes one key with its value. Several tests compare whole
// blocks, which also shows a change to a setting they did not mean to touch. kDefaults is what a
// newly constructed Zorvek3D has to write; each line begins with its newline, and none follows the
// last.
const char kDefaults[] =
    "\n\n; 3D values"
    "\nview2D           = 0"
    "\nMoveBoard        = 1"
    "\nBumpMapping      = 1"
    "\nTextureSize      = 64"
    "\nRGBLevel[0]Color = 255 255 255"
    "\nRGBLevel[1]Color = 200 200 200"
    "\nRGBLevel[2]Color = 255 255 255"
    "\nRGBLevel[3]Color = 200 200 200"
    "\nRGBLevel[4]Color = 255 255 255"
    "\nXPosition        = 0.000000"
    "\nYPosition        = 0.000000"
    "\nZPosition        = 225.000000"
    "\nlightPosX        = 0.000000"
    "\nlightPosY        = 0.000000"
    "\nlightPosZ        = 225.000000"
    "\nMinZoom          = 0.000000"
    "\nMaxZoom          = 500.000000"
    "\nStepRotation     = 5.000000"
    "\nRotationAngle    = 0.500000"
    "\nBumpTranslate    = 0.025000"
    "\nMultiSample      = 0"
    "\nNbSamples        = 4";

TEST(Zorvek3DSettings, DefaultsAreWrittenByteForByte) {
    Zorvek3D view;
    std::string text;
    view.WriteViewSettings(text);
    EXPECT_EQ(text, kDefaults);
}

// Every field set here differs from its default, so a key the reader ignored would show its
// default in the second text.
TEST(Zorvek3DSettings, WhatIsWrittenReadsBack) {
    Zorvek3D written;
    written.view2D = true;
    written.moveBoard = false;
    written.textureSize = 256;
    written.levelColors[3] = Colour{1, 2, 3, 255};
    written.camera.position = gl_math::Vec3{-12.5f, 3.25f, 180.0f};
    written.rotationAngle = 0.3f;
    written.bumpTranslate = 0.04f;
    written.multiSample = true;
    written.nbSamples = 8;
    std::string text;
    written.WriteViewSettings(text);

    Zorvek3D read;
    std::size_t at = 0;
    // Each pass takes the text between two newlines. The pair at the start gives an empty line
    // first; on the last line end is npos, so at becomes text.size() and the next find ends the
    // loop.
    while ((at = text.find('\n', at)) != std::string::npos) {
        const std::size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end == std::string::npos ? text.size() : end;
        const std::size_t equals = line.find(" = ");
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        // Keys are padded to 16 characters, the length of RGBLevel[0]Color, so MoveBoard arrives
        // with seven spaces behind it.
        key.erase(key.find_last_not_of(' ') + 1);
        read.ReadViewSetting(key, line.substr(equals + 3));
    }
    std::string again;
    read.WriteViewSettings(again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(read.levelColors[3], (Colour{1, 2, 3, 255}));
}

TEST(Zorvek3DSettings, ValuesThatDoNotReadLeaveTheSettingAsItWas) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"RGBLevel[2]Color", "10 20"},        // two numbers
        {"RGBLevel[2]Color", "10 20 30 40"},  // four
        {"RGBLevel[2]Color", "10 x 30"},
        {"TextureSize", "100"},  // not offered: the options dialog has 64, 128 and 256
        {"TextureSize", "-64"},
        {"TextureSize", "99999999999"},
        {"NbSamples", "16"},
        {"NbSamples", "0"},
        {"BumpTranslate", "much"},
        {"ZPosition", ""},
        {"", "1"},
        {"MoveBoard", "yes"},
    };
    // A new view for each case keeps one result from hiding another. Text misread as 0 would show,
    // since ZPosition starts at 225 and MoveBoard at 1.
    for (const Case& c : cases) {
        Zorvek3D view;
        std::string before;
        view.WriteViewSettings(before);
        view.ReadViewSetting(c.key, c.value);
        std::string after;
        view.WriteViewSettings(after);
        // The whole block also reveals a half-stored colour: "10 x 30" must not leave 10 in the
        // first channel.
        EXPECT_EQ(after, before) << c.key << " = " << c.value;
    }
}

TEST(Zorvek3DSettings, OfferedValuesAndNumbersAreTaken) {
    Zorvek3D view;
    view.ReadViewSetting("TextureSize", "128");
    view.ReadViewSetting("NbSamples", "2");
    // A channel above 255 is not refused: 300 keeps its low eight bits, 300 - 256 = 44.
    view.ReadViewSetting("RGBLevel[4]Color", "300 20 7");
    view.ReadViewSetting("BumpMapping", "7");
    view.ReadViewSetting("RotationAngle", "+0.75");
    EXPECT_EQ(view.textureSize, 128);
    EXPECT_EQ(view.nbSamples, 2);
    EXPECT_EQ(view.levelColors[4], (Colour{44, 20, 7, 255}));  // stored as a byte
    EXPECT_TRUE(view.bumpMapping);
    EXPECT_FLOAT_EQ(view.rotationAngle, 0.75f);
    view.ResetViewSettings();
    EXPECT_EQ(view.textureSize, 64);
}

// The only fractions the game writes: a German locale (decimal comma) must
// neither write "0,500000" nor misread "0.500000".
TEST(Zorvek3DSettings, GermanLocaleKeepsTheDecimalPoint) {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale here (tools/setup.sh generates it)";
    Zorvek3D view;
    std::string text;
    view.WriteViewSettings(text);
    view.ReadViewSetting("RotationAngle", "0.75");
    const float angle = view.rotationAngle;
    // The locale belongs to the whole process, so it is put back before the checks; otherwise
    // later tests would run under it.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, kDefaults);
    EXPECT_FLOAT_EQ(angle, 0.75f);
}

TEST(Zorvek3DSettings, KeysMoveTheCameraEvenWithoutAFrameRate) {
    Zorvek3D view;
    view.frameRate = 60;
    view.OnKey(WXK_PAGEUP);
    // One key press moves 200 / frameRate units: 200 / 60 = 3.33.
    EXPECT_NEAR(view.camera.position.z, 228.33f, 0.01f);
    view.OnKey('4');  // the main keyboard's digits do nothing
    view.OnKey(WXK_NUMPAD4);
    EXPECT_NEAR(view.camera.position.x, -3.33f, 0.01f);
    view.frameRate = 0;  // a frame that took over a second
    view.OnKey(WXK_PAGEDOWN);
    // A frame rate of 0 moves as far as 1 would: 228.33 - 200 = 28.33.
    EXPECT_NEAR(view.camera.position.z, 28.33f, 0.01f);
    view.ResetCamera();
    EXPECT_FLOAT_EQ(view.camera.position.z, 225.0f);
}

}  // namespace
