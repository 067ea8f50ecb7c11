#pragma once

// The command layer: one operation per thing the player can ask for. The
// main frame calls these from its menus, toolbar and activation events, the
// canvas from its clicks. Each checks what it needs, acts on the board and
// the game core, shows messages through the window link and asks the view to
// rebuild or redraw.
//
// ZorvekUI adds operations only: it overrides no virtual slot of the game
// core and holds no data, so both editions share this file and differ only
// in the base class chosen below.

#if defined(ZORVEK_3D)
#include "view3d/zorvek_gl.h"
using ZorvekUIBase = ZorvekGL;
#else
#include "view2d/image_preload.h"
#include "view2d/zorvek2d.h"
using ZorvekUIBase = Zorvek2D;
#endif

class ZorvekUI : public ZorvekUIBase {
public:
    ZorvekUI();

    // Start-up, run by the main frame's constructor once it has handed
    // itself to the window link and given the core its sound player: folders,
    // language list, settings and texts, view, menus, cursors, and on a first
    // start the internet update notice. False ends the start-up.
    bool StartUp();
    // The layout named on the command line ("Pyramid" or "Pyramid.zvl",
    // case ignored) replaces the one of the settings; false, with a note on
    // the error output, when there is no such layout.
    bool ChooseStartLayout(const std::string& name);
    // Loads the chosen layout and deals the first game; from then on the
    // status text is shown and size changes count.
    // number: a game number from the command line, or 0 for a random deal.
    void StartFirstGame(std::uint32_t number = 0);
    // Leaving the window pauses the game and the music, coming back resumes
    // both (also a game the player had paused).
    void OnActivate(bool active);

    // Released mouse buttons, in canvas pixels. The right button removes a
    // tile in the layout editor and, in the 2D edition, takes the last move
    // back in play (the 3D edition turns the board with it instead).
    void OnLeftClick(int x, int y);
    void OnRightClick(int x, int y);

    // GAME
    void NewGame();
    void Restart();
    void PauseChrono();
    void Hint();
    void Undo();
    // Removes again the pair the last Undo put back; silent when there is none.
    void Redo();
    // The lost notice's button: takes back the moves since the last
    // position the solver found winnable.
    void UndoToWinnable();
    // Highlights the first pair of the solver's winning line, as a hint
    // does; when no line is known, says why.
    void ShowWinningMove();
    // Asks for a game number and deals that game.
    void PlayGameNumber();
    void Shuffle();
    void SaveGame();
    void LoadGame();

    // OPTIONS
    void ToggleShowChrono();
    void ToggleShadows();
    void ToggleMessageWhenLose();
    void ToggleLostNotice();
    void ChooseLanguage(int id);  // 20000-20999

    // SOUNDS
    void ToggleSoundEffects();
    void AddSound();  // 23000, 24000, 25000
    void AddMusic();  // 26000
    // NONE or a file of sound 1, 2, 3 or the music: 23001-27000.
    void ChooseSound(int id);

    // GRAPHICS
    void ChooseTileSet(int id);  // 21000-21999
    // Tells the player that tileSetFile cannot be read and loads fallback in
    // its place, checked in the menu: a tile set that failed to load leaves
    // no picture to draw the faces from or to rescale later. False when the
    // fallback cannot be read either.
    bool ReplaceUnreadableTileSet(const std::string& fallback);
#if !defined(ZORVEK_3D)
    // The pictures read while the window was built, unless taken already;
    // an unreadable tile set is reported and replaced by the default once
    // the window shows. While the canvas paints (painting true) nothing is
    // drawn here, and the report waits until the paint is over.
    void TakePictures(ImagePreload& images, bool painting = false);
#endif
    void AddBackground();        // 27000
    void ChooseBackground(int id);  // 27001-28000, 27001 being NONE
    void ChooseSideTexture(int id);  // 28001-29000; the 2D edition has no sides to texture
#if defined(ZORVEK_3D)
    void ZoomDefault();
    void ToggleView2D();
#endif

    // LAYOUT
    void LoadLayoutFile();       // the file dialog
    void ChooseLayout(int id);   // 22000-22999
    // The layout editor (layout_editor.cpp). EDIT_LAYOUT enters and leaves
    // it; NEW_LAYOUT empties the layout being built; SAVE_LAYOUT asks for a
    // name in the editor, for a file in play, and writes that layout.
    void EditLayout();
    void NewLayout();
    void SaveLayoutFile();

private:
    void LoadLayoutAndDeal(std::uint32_t number = 0);
    // Takes back up to moves moves and shows the position; false when there
    // was none to take back.
    bool TakeBack(int moves);
    void OnEditorChanged();
    void RenumberEditorGrid();
};
