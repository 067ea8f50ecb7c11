#pragma once

// Command identifiers of the menus and the toolbar. The four the toolkit has
// standard ids for keep those values (exit, help, about, preferences). The
// game's own commands are numbered from 30001: the toolkit refuses menu ids
// above 32766, and the file lists use 20000-29000.
namespace Cmd {
enum : int {
    NEW_GAME = 30001,
    RESTART_GAME = 30002,
    EASYMODE = 30003,
    PAUSE_CHRONO = 30004,
    HINT = 30005,
    UNDO = 30006,
    SHUFFLE = 30007,
    SAVE_GAME = 30008,
    LOAD_GAME = 30009,
    SHADOWS = 30010,
    SHOW_CHRONO = 30011,
    CHANGE_COLORS = 30012,
    HALL_OF_FAME = 30013,
    LOAD_LAYOUT = 30014,
    SAVE_LAYOUT = 30015,
    USE_SOUNDS = 30016,
    MSG_WHEN_LOSE = 30017,
    EDIT_LAYOUT = 30018,  // also EXIT_EDIT_LAYOUT in the editor's bar
    NEW_LAYOUT = 30019,
    ZOOM_DEFAULT = 30020,
    VIEW2D = 30021,
    DOWNLOAD = 30023,
    REDO = 30024,
    PLAY_NUMBER = 30025,
    SHOW_WINNING_MOVE = 30026,
    LOST_NOTICE = 30027,
    UNDO_TO_WINNABLE = 30028,  // a button of the lost notice

    EXIT = 5006,       // wxID_EXIT
    HELP_FILE = 5009,  // wxID_HELP
    HELP_ABOUT = 5014, // wxID_ABOUT
    CONFIG = 5022,     // wxID_PREFERENCES

    // File lists: the first entry's id; the lists with ADD and NONE have
    // those two just before.
    LANGUAGE_FIRST = 20000,
    TILESET_FIRST = 21000,
    LAYOUT_FIRST = 22000,
    SOUND1_ADD = 23000,
    SOUND1_NONE = 23001,
    SOUND1_FIRST = 23002,
    SOUND2_ADD = 24000,
    SOUND2_NONE = 24001,
    SOUND2_FIRST = 24002,
    SOUND3_ADD = 25000,
    SOUND3_NONE = 25001,
    SOUND3_FIRST = 25002,
    MUSIC_ADD = 26000,
    MUSIC_NONE = 26001,
    MUSIC_FIRST = 26002,
    BACKGROUND_ADD = 27000,
    BACKGROUND_NONE = 27001,
    BACKGROUND_FIRST = 27002,
    TEXTURE_NONE = 28001,
    TEXTURE_FIRST = 28002,

    TIMER = 900,
    TOOLBAR = 901,
};
}  // namespace Cmd
