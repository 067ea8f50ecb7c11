// The game on a screen of twice the usual density (GDK_SCALE=2): the board
// is composed at the screen's own pixels, clicks find the tile under the
// pointer, and the window size kept in the settings counts window units.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <wx/display.h>

#include "game_window.h"
#include "screen_grab.h"
#include "shell/my_app.h"

namespace {

// The settings file's value of a key, as written.
std::string Setting(const std::string& path, const std::string& key) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line))
        if (line.rfind(key, 0) == 0 && line.find('=') != std::string::npos)
            return line.substr(line.find_first_not_of(' ', line.find('=') + 1));
    return {};
}

}  // namespace

TEST(HiDpi, TheBoardIsComposedAtThePhysicalPixelsAndShownOneToOne) {
    GameWindow window;
    window.WriteSettings(600, 420);
    ASSERT_TRUE(window.Start());
    wxWindow* canvas = window.Canvas();
    ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0) << "GDK_SCALE=2 did not reach the toolkit";
    const wxSize units = canvas->GetClientSize();
    EXPECT_EQ(zorvek.canvasWidth, 2 * units.x);
    EXPECT_EQ(zorvek.canvasHeight, 2 * units.y);
    // The sides and shadows keep their look: the settings count window units.
    EXPECT_EQ(zorvek.tileImages.borderSize, 2 * zorvek.borderSize);
    EXPECT_EQ(zorvek.tileImages.shadowSize, 2 * zorvek.shadowSize);

    // Every physical pixel of the canvas is the composed board's, not a
    // stretched copy of a picture of half the size.
    EXPECT_EQ(PixelsUnlikeTheBoard(canvas), 0);
    // So is a part of it painted again after it was covered.
    EXPECT_EQ(PixelsUnlikeTheBoardAfterUncovering(canvas), 0);

    // A click in the middle of a free tile's face selects that tile.
    zorvek.board.FindPairs(false);
    ASSERT_GT(zorvek.board.pairCount, 0);
    const int tile = zorvek.board.pairs[0].a;
    window.Click(window.TileOnScreen(tile));
    EXPECT_EQ(zorvek.board.SelectedTile, tile);
    EXPECT_TRUE(window.Close());
}

// A stored size comes back as it was written, one larger than the screen
// opens within it, and a first start (no size yet) stores what it opened.
TEST(HiDpi, TheStoredWindowSizeCountsWindowUnits) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        int width, height;
        int openWidth, openHeight;  // 0: whatever fits the screen
    };
    const Case cases[] = {
        {600, 420, 600, 420},
        {area.width + 300, area.height + 200, area.width, area.height},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        GameWindow window;
        window.WriteSettings(c.width, c.height);
        ASSERT_TRUE(window.Start());
        const wxSize size = window.Frame()->GetSize();
        if (c.openWidth > 0) {
            EXPECT_EQ(size.x, c.openWidth);
            EXPECT_EQ(size.y, c.openHeight);
        }
        EXPECT_LE(size.x, area.width);
        EXPECT_LE(size.y, area.height);
        ASSERT_TRUE(window.Close());
        EXPECT_EQ(Setting(window.SettingsPath(), "WindowXSize"), std::to_string(size.x));
        EXPECT_EQ(Setting(window.SettingsPath(), "WindowYSize"), std::to_string(size.y));
    }
}
