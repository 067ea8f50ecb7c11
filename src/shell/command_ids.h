#pragma once

// Command identifiers of the menus and the toolbar. The four the toolkit has
// standard ids for keep those values (exit, help, about, preferences).
namespace Cmd {
enum : int {
    NEW_GAME = 40001,
    RESTART_GAME = 40002,
    EASYMODE = 40003,
    PAUSE_CHRONO = 40004,
    HINT = 40005,
    UNDO = 40006,
    SHUFFLE = 40007,
    SAVE_GAME = 40008,
    LOAD_GAME = 40009,
    SHADOWS = 40010,
    SHOW_CHRONO = 40011,
    CHANGE_COLORS = 40012,
    HALL_OF_FAME = 40013,
    LOAD_LAYOUT = 40014,
    SAVE_LAYOUT = 40015,
    USE_SOUNDS = 40016,
    MSG_WHEN_LOSE = 40017,
    EDIT_LAYOUT = 40018,  // also EXIT_EDIT_LAYOUT in the editor's bar
    NEW_LAYOUT = 40019,
    ZOOM_DEFAULT = 40020,
    VIEW2D = 40021,
    DOWNLOAD = 40023,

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
