#pragma once

#include <cstddef>

// The keys of the language files, one list per text table, in table order.
// Each list is written once and expands both to the index names used in code
// (MenuTexts[Menu::NEW_GAME]) and to the key strings the reader looks for, so
// the two can never drift apart.

#define ZORVEK_MENU_KEYS(X)                                                                 \
    X(GAME) X(NEW_GAME) X(RESTART_GAME) X(EASYMODE) X(PAUSE_CHRONO) X(HINT) X(UNDO)         \
    X(SHUFFLE) X(SAVE_GAME) X(LOAD_GAME) X(EXIT) X(OPTIONS) X(SHOW_CHRONO) X(SHADOWS)       \
    X(MSG_WHEN_LOSE) X(LANGUAGE) X(CONFIG) X(DOWNLOAD) X(SOUNDS) X(CHANGE_MUSIC)            \
    X(CHANGE_SOUND1) X(CHANGE_SOUND2) X(CHANGE_SOUND3) X(USE_SOUNDS) X(GRAPHICS) X(TILESET) \
    X(BACKGROUND) X(SIDE_TEXTURE) X(CHANGE_COLORS) X(ZOOM_DEFAULT) X(VIEW2D) X(LAYOUT)      \
    X(LOAD_LAYOUT) X(SAVE_LAYOUT) X(EDIT_LAYOUT) X(NEW_LAYOUT) X(EXIT_EDIT_LAYOUT)          \
    X(HALL_OF_FAME) X(HELP) X(HELP_FILE) X(HELP_ABOUT) X(NONE) X(MORE) X(ADD)

#define ZORVEK_TOOL_KEYS(X)                                                              \
    X(T_NEW_GAME) X(T_UNDO) X(T_SHUFFLE) X(T_HINT) X(T_LOAD_LAYOUT) X(T_PAUSE_CHRONO)    \
    X(T_SOUND) X(T_HALL_OF_FAME) X(T_VIEW2D) X(T_HELP_FILE) X(T_HELP_ABOUT) X(T_EXIT)

#define ZORVEK_MESSAGE_KEYS(X)                                                              \
    X(MesScores) X(MesSizeError) X(MesReadError) X(MesWriteError) X(MesUndo) X(MesWinLoad) \
    X(MesWinNoHall) X(MesStatusWin) X(MesStatusLose) X(MesEndGame) X(MesEasyMode)          \
    X(MesNoLayout) X(MesNoTileSet) X(MesChronoPaused) X(MesNo144Tiles) X(MesNoShuffle)     \
    X(MesInternetUpdate)

#define ZORVEK_LABEL_KEYS(X)                                                                   \
    X(Tiles) X(Chrono) X(Sol) X(FilterSound) X(FilterMusic) X(FilterBitmap) X(FilterLayout)    \
    X(FilterSaveGame) X(OK) X(CANCEL) X(ABOUTCAPTION) X(ABOUTCOPYRIGHT) X(ABOUTAUTHOR)         \
    X(ABOUTEMAIL) X(ABOUTHOMEPAGE) X(WINCAPTION) X(WINNAME) X(HALLFAMECAPTION)                 \
    X(HALLFAMENAME) X(HALLFAMETIME) X(HALLFAMEHINT) X(HALLFAMESHUFFLE) X(COLORSCAPTION)        \
    X(COLORSBACK) X(COLORSSIDE) X(COLORS3DCAPTION) X(COLORS3DLEVELGRP) X(COLORS3DLEVEL0)       \
    X(COLORS3DLEVEL1) X(COLORS3DLEVEL2) X(COLORS3DLEVEL3) X(COLORS3DLEVEL4) X(COLORS3DCOLORSEL) \
    X(COLORS3DTILEGRP) X(COLORS3DTILE1) X(COLORS3DTILE2) X(COLORS3DTILE3) X(COLORS3DTILE4)     \
    X(CONFIGCAPTION) X(MILLISECONDS) X(REMOVETILEDELAY) X(BORDERSIZE) X(SHADOWSIZE)            \
    X(REMOVALEFFECT) X(MULTISAMPLE) X(STEP3D) X(MOVEBOARD) X(BUMPMAPPING) X(TEXTURESIZE)       \
    X(ROTATIONANGLE) X(BUMPTRANSLATE) X(DOWNSELECT) X(DOWNFINISH) X(DOWNERROR1) X(DOWNERROR2)  \
    X(DOWNERROR3) X(DOWNLOADING) X(NEWVERSION) X(ENTERLAYOUT)

// Texts of this version's own features, in a table of their own so that the
// four tables above keep their sizes. A key missing from a translation shows
// the English text.
#define ZORVEK_EXTRA_KEYS(X)                                                                    \
    X(WINNEWGAME) X(EASYNOORDER) X(HINTONE) X(SHUFFLEONE) X(SETTINGSUNREADABLE) X(LANGUAGEUNREADABLE) \
    X(FITBOARD) X(DOWNCHECKING) X(DOWNREFUSED) X(REDO) X(PLAY_NUMBER) X(MesGameNumber)                  \
    X(SHOW_WINNING_MOVE) X(LOST_NOTICE) X(T_REDO) X(LOSTPOSITION) X(UNDOTOWINNABLE) X(UNDOTOWINNABLEONE) \
    X(MesSolverBusy) X(MesSolverUnknown) X(MesSolverLost)

#define ZORVEK_KEY_ENUM(name) name,
#define ZORVEK_KEY_TEXT(name) #name,

namespace Menu {
enum : int { ZORVEK_MENU_KEYS(ZORVEK_KEY_ENUM) Count };
}
namespace Tool {
enum : int { ZORVEK_TOOL_KEYS(ZORVEK_KEY_ENUM) Count };
}
namespace Message {
enum : int { ZORVEK_MESSAGE_KEYS(ZORVEK_KEY_ENUM) Count };
}
namespace Label {
enum : int { ZORVEK_LABEL_KEYS(ZORVEK_KEY_ENUM) Count };
}
namespace Extra {
enum : int { ZORVEK_EXTRA_KEYS(ZORVEK_KEY_ENUM) Count };
}

constexpr const char* kMenuKeys[] = {ZORVEK_MENU_KEYS(ZORVEK_KEY_TEXT)};
constexpr const char* kToolKeys[] = {ZORVEK_TOOL_KEYS(ZORVEK_KEY_TEXT)};
constexpr const char* kMessageKeys[] = {ZORVEK_MESSAGE_KEYS(ZORVEK_KEY_TEXT)};
constexpr const char* kLabelKeys[] = {ZORVEK_LABEL_KEYS(ZORVEK_KEY_TEXT)};
constexpr const char* kExtraKeys[] = {ZORVEK_EXTRA_KEYS(ZORVEK_KEY_TEXT)};

#undef ZORVEK_KEY_ENUM
#undef ZORVEK_KEY_TEXT

constexpr int kMenuTextCount = Menu::Count;
constexpr int kToolTextCount = Tool::Count;
constexpr int kMessageTextCount = Message::Count;
constexpr int kLabelTextCount = Label::Count;
constexpr int kExtraTextCount = Extra::Count;

// The language files and every translation are written for tables of exactly
// these sizes; a key added or lost here would shift every text after it.
static_assert(kMenuTextCount == 44 && sizeof kMenuKeys / sizeof *kMenuKeys == 44);
static_assert(kToolTextCount == 12 && sizeof kToolKeys / sizeof *kToolKeys == 12);
static_assert(kMessageTextCount == 17 && sizeof kMessageKeys / sizeof *kMessageKeys == 17);
static_assert(kLabelTextCount == 59 && sizeof kLabelKeys / sizeof *kLabelKeys == 59);
