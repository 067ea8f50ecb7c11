// Every entry of the real menu bar reaches its handler: choosing it has the
// effect of its command, and the check entries keep showing their settings.
// The list of entries comes from the bar itself, so an entry added without a
// handler, or without a case here, fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <wx/menu.h>

#include "game_window.h"
#include "link/command_ids.h"

namespace {

// One menu entry's check. The loop in the test runs before, sends the command, lets events run and
// then calls reached once. What before measures goes to reached through a shared pointer, because
// the two are separate functions.
struct Case {
    std::function<void()> before;  // may be empty
    std::function<bool()> reached;
};

// Size of window.dialogs.order just before the command under test. It lives outside the lambdas,
// so a condition built with the table still reads the value of the current entry.
std::size_t dialogCount = 0;

// The next dialog or message box came up.
std::function<bool()> ADialog(GameWindow& window) {
    // Holds the window by reference, so the returned condition must not outlive it.
    return [&window] { return window.dialogs.order.size() > dialogCount; };
}

// The file dialog was asked for, and cancelled.
Case CancelsAFileChoice() {
    // The preset answer is used up when a handler asks for a file. One that is still there means
    // nobody asked.
    return {[] { zorvek.link.PresetFileChoice(std::nullopt); }, [] { return !zorvek.link.HasPresetFileChoice(); }};
}

// Takes a full board from 144 tiles to 142, so a count of 144 afterwards proves a new deal, and
// 142 after an undo proves a redo. The board must have at least one pair.
void RemoveAPair() {
    zorvek.board.FindPairs(false);
    zorvek.TryMatch(zorvek.board.pairs[0].a, zorvek.board.pairs[0].b);
}

// The command entries of a menu and its submenus.
void CollectCommands(const wxMenu* menu, std::vector<const wxMenuItem*>& out) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        // An entry that opens a submenu is not collected itself, since it stands for no command;
        // its leaves are, at whatever depth.
        if (item->GetSubMenu())
            CollectCommands(item->GetSubMenu(), out);
        else
            out.push_back(item);
    }
}

TEST(MenuCommands, EveryEntryReachesItsHandlerAndCheckMarksFollowTheSettings) {
    GameWindow window;
    window.WriteSettings(900, 700);
    ASSERT_TRUE(window.Start());
    // The update asks a server that is not there: it fails at once.
    setenv("ZORVEK_UPDATE_URL", "http://127.0.0.1:9/update/zorvek.php", 1);

    // A check entry: the setting turns over and the mark shows it.
    auto toggles = [&](bool& setting, int id) {
        // Shared because both lambdas outlive this call and std::function copies them: a plain
        // local would dangle, and a copied bool would not carry the value across.
        auto before = std::make_shared<bool>();
        return Case{[&setting, before] { *before = setting; },
                    [&setting, before, id, &window] {
                        // Looked up when checked, on the bar the frame has then. A missing item
                        // counts as a failure instead of being dereferenced.
                        const wxMenuItem* item = window.Frame()->GetMenuBar()->FindItem(id);
                        return setting != *before && item && item->IsChecked() == setting;
                    }};
    };
    auto undoCount = std::make_shared<int>();
    auto shuffles = std::make_shared<int>();
    auto paused = std::make_shared<bool>();
    std::map<int, Case> cases = {
        {Cmd::NEW_GAME, {RemoveAPair, [] { return zorvek.board.TilesLeft == 144; }}},
        {Cmd::RESTART_GAME, {RemoveAPair, [] { return zorvek.board.TilesLeft == 144; }}},
        {Cmd::PLAY_NUMBER, {nullptr, ADialog(window)}},
        {Cmd::EASYMODE, {nullptr, ADialog(window)}},
        {Cmd::PAUSE_CHRONO, {[paused] { *paused = zorvek.board.Paused; },
                             [paused] { return zorvek.board.Paused != *paused; }}},
        {Cmd::HINT, {nullptr, [] { return zorvek.board.HintShown; }}},
        {Cmd::SHOW_WINNING_MOVE, {nullptr, [&] { return zorvek.board.HintShown || ADialog(window)(); }}},
        {Cmd::UNDO, {[undoCount] { RemoveAPair(); *undoCount = zorvek.board.undoCount; },
                     [undoCount] { return zorvek.board.undoCount == *undoCount - 1; }}},
        {Cmd::REDO, {[] { RemoveAPair(); zorvek.Undo(); }, [] { return zorvek.board.TilesLeft == 142; }}},
        {Cmd::SHUFFLE, {[shuffles] { *shuffles = zorvek.board.ShufflesUsed; },
                        [&, shuffles] { return zorvek.board.ShufflesUsed > *shuffles || ADialog(window)(); }}},
        {Cmd::SAVE_GAME, CancelsAFileChoice()},
        {Cmd::LOAD_GAME, CancelsAFileChoice()},
        {Cmd::SHOW_CHRONO, toggles(zorvek.showChrono, Cmd::SHOW_CHRONO)},
        {Cmd::SHADOWS, toggles(zorvek.shadows, Cmd::SHADOWS)},
        {Cmd::MSG_WHEN_LOSE, toggles(zorvek.messageBoxWhenLose, Cmd::MSG_WHEN_LOSE)},
        {Cmd::LOST_NOTICE, toggles(zorvek.preferences.lostNotice, Cmd::LOST_NOTICE)},
        {Cmd::USE_SOUNDS, toggles(zorvek.board.SoundEffects, Cmd::USE_SOUNDS)},
        {Cmd::CONFIG, {nullptr, ADialog(window)}},
        {Cmd::DOWNLOAD, {nullptr, ADialog(window)}},
        {Cmd::CHANGE_COLORS, {nullptr, ADialog(window)}},
        {Cmd::HALL_OF_FAME, {nullptr, ADialog(window)}},
        {Cmd::HELP_ABOUT, {nullptr, ADialog(window)}},
        {Cmd::HELP_FILE, {nullptr, [&] { return window.Frame()->HelpController() != nullptr; }}},
        {Cmd::EDIT_LAYOUT, {nullptr, [] {
                                // This check also changes state: it reads the mode first and then
                                // switches it back, so it must run exactly once per command.
                                const bool entered = zorvek.editorMode;
                                zorvek.EditLayout();  // back to play for the next entry
                                return entered;
                            }}},
        {Cmd::LOAD_LAYOUT, CancelsAFileChoice()},
        {Cmd::SAVE_LAYOUT, CancelsAFileChoice()},
    };
    // File list entries: the choice becomes that entry's file.
    auto chooses = [](std::string& current, const FileList& list, int firstId, int id) {
        // The id's distance from firstId is the index in the list: firstId + 2 must select
        // list[2]. An id past the end fails before the list is indexed.
        return Case{nullptr, [&current, &list, firstId, id] {
                        return id - firstId < static_cast<int>(list.Size()) && current == list[id - firstId].name;
                    }};
    };
    const Case adds = CancelsAFileChoice();
    auto none = [](std::string& current) { return Case{nullptr, [&current] { return current.empty(); }}; };

    std::vector<const wxMenuItem*> items;
    wxMenuBar* bar = window.Frame()->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectCommands(bar->GetMenu(i), items);
    // The loop works from plain ids, so it holds no item pointers while commands run.
    std::vector<int> ids;
    for (const wxMenuItem* item : items) ids.push_back(item->GetId());
    // A set drops repeats: ids 5, 5, 7 give 2 against 3. Cases are keyed by id, so two entries
    // sharing one could not be told apart.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "an id is used twice";

    for (const int id : ids) {
        if (id == Cmd::EXIT) continue;  // last, below
        // Entries whose number depends on the files found get their case here, by id range. The
        // tests below are not chained, so a later match would replace an earlier one: the file
        // ranges must not include the ADD or NONE ids.
        if (!cases.count(id)) {
            if (id >= Cmd::LANGUAGE_FIRST && id < Cmd::LANGUAGE_FIRST + 1000) continue;  // rebuilds the bar: below
            if (id >= Cmd::TILESET_FIRST && id < Cmd::TILESET_FIRST + 1000)
                cases[id] = chooses(zorvek.tileSetFile, zorvek.tileSetFiles, Cmd::TILESET_FIRST, id);
            if (id >= Cmd::LAYOUT_FIRST && id < Cmd::LAYOUT_FIRST + 1000)
                cases[id] = chooses(zorvek.board.layoutFile, zorvek.layoutFiles, Cmd::LAYOUT_FIRST, id);
            if (id == Cmd::SOUND1_ADD || id == Cmd::SOUND2_ADD || id == Cmd::SOUND3_ADD || id == Cmd::MUSIC_ADD ||
                id == Cmd::BACKGROUND_ADD)
                cases[id] = adds;
            if (id == Cmd::SOUND1_NONE) cases[id] = none(zorvek.board.selectSound);
            if (id == Cmd::SOUND2_NONE) cases[id] = none(zorvek.board.removeSound);
            if (id == Cmd::SOUND3_NONE) cases[id] = none(zorvek.board.besideSound);
            if (id == Cmd::MUSIC_NONE) cases[id] = none(zorvek.musicFile);
            if (id == Cmd::BACKGROUND_NONE) cases[id] = none(zorvek.backgroundFile);
            // The bound counts from the ADD id. With the first file at SOUND1_ADD + 2, as in
            // sound_test.cpp, the highest index is 997.
            if (id >= Cmd::SOUND1_FIRST && id < Cmd::SOUND1_ADD + 1000)
                cases[id] = chooses(zorvek.board.selectSound, zorvek.sound1Files, Cmd::SOUND1_FIRST, id);
            if (id >= Cmd::SOUND2_FIRST && id < Cmd::SOUND2_ADD + 1000)
                cases[id] = chooses(zorvek.board.removeSound, zorvek.sound2Files, Cmd::SOUND2_FIRST, id);
            if (id >= Cmd::SOUND3_FIRST && id < Cmd::SOUND3_ADD + 1000)
                cases[id] = chooses(zorvek.board.besideSound, zorvek.sound3Files, Cmd::SOUND3_FIRST, id);
            if (id >= Cmd::MUSIC_FIRST && id < Cmd::MUSIC_ADD + 1000)
                cases[id] = chooses(zorvek.musicFile, zorvek.musicFiles, Cmd::MUSIC_FIRST, id);
            if (id >= Cmd::BACKGROUND_FIRST && id < Cmd::BACKGROUND_ADD + 1000)
                cases[id] = chooses(zorvek.backgroundFile, zorvek.backgroundFiles, Cmd::BACKGROUND_FIRST, id);
        }
        SCOPED_TRACE(id);
        // Uses find, because cases[id] would insert an empty case, and calling its reached would
        // throw.
        const auto found = cases.find(id);
        if (found == cases.end()) {
            ADD_FAILURE() << "no case for menu entry " << id;
            continue;
        }
        // Runs ahead of the resets below, so that a hint or dialog it causes is not credited to
        // the command.
        if (found->second.before) found->second.before();
        zorvek.board.HintShown = false;
        window.dialogs.answer = wxID_CANCEL;
        dialogCount = window.dialogs.order.size();
        window.Frame()->ProcessCommand(id);
        GameWindow::Pump(20);
        EXPECT_TRUE(found->second.reached()) << "menu entry " << id << " had no effect";
        // A paused game would carry over to the following entries, which all share this one game.
        if (zorvek.board.Paused) window.Frame()->ProcessCommand(Cmd::PAUSE_CHRONO);
    }
    unsetenv("ZORVEK_UPDATE_URL");

    // The language list rebuilds the bar in that language.
    const int language = Cmd::LANGUAGE_FIRST;
    ASSERT_GT(zorvek.languageFiles.Size(), 0u);
    // Copied before the command, so the comparison does not depend on what the command does to the
    // list.
    const std::string name = zorvek.languageFiles[0].name;
    window.Frame()->ProcessCommand(language);
    EXPECT_EQ(zorvek.languageFile, name);
    // Compares addresses; the old bar must not be used after the command.
    EXPECT_NE(window.Frame()->GetMenuBar(), bar);

    // The check marks follow settings changed elsewhere (a settings file read,
    // the options dialog).
    zorvek.showChrono = !zorvek.showChrono;
    // Changed directly, without a command, so the marks are out of step until UpdateMenuChecks
    // runs. Without the flip they would match anyway and prove nothing.
    zorvek.preferences.lostNotice = !zorvek.preferences.lostNotice;
    zorvek.UpdateMenuChecks();
    wxMenuBar* rebuilt = window.Frame()->GetMenuBar();
    EXPECT_EQ(rebuilt->FindItem(Cmd::SHOW_CHRONO)->IsChecked(), zorvek.showChrono);
    EXPECT_EQ(rebuilt->FindItem(Cmd::LOST_NOTICE)->IsChecked(), zorvek.preferences.lostNotice);

    window.Frame()->ProcessCommand(Cmd::EXIT);
    // wxWidgets destroys a closed frame later, from the event loop, hence the wait. The frame
    // pointer is looked up in the list, not dereferenced.
    EXPECT_TRUE(GameWindow::WaitFor([&] { return wxTopLevelWindows.IndexOf(window.Frame()) == wxNOT_FOUND; }));
}

}  // namespace
