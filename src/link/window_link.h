#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/cursor.h>
#include <wx/gdicmn.h>

class wxFrame;
class wxMenu;
class wxMenuBar;

// How the game core reaches the main frame. The core holds one WindowLink and
// never touches a toolkit window itself: title, status text, refreshes,
// cursors, message boxes, file dialogs, menu commands, the stored window size
// and the two menu bars all go through here.
//
// The frame plugs in with SetFrame(this) in its constructor; any wxFrame will
// do, the link uses nothing but wxFrame's own interface. While no frame is
// set, the frame, cursor and menu operations do nothing (or return 0) and
// message boxes and file dialogs have no parent — so the game core runs, and
// is tested, without any window.
//
// Ownership of menus: a bar attached to the frame belongs to the frame. Every
// other bar the link made — the detached one of main/editor, and the bars
// replaced by a rebuild ("retired") — belongs to the link until Shutdown.
class WindowLink {
public:
    static constexpr int kMenuSlots = 25;
    static constexpr int kOverflowSlot = 24;  // the "more" submenus of file lists
    static constexpr int kSubmenuId = 30000;  // the id every submenu entry carries

    enum class FileMode { Open, Save };

    WindowLink();
    ~WindowLink();
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // Frame and size
    void SetFrame(wxFrame* frame);
    bool HasFrame() const { return frame_ != nullptr; }
    wxFrame* Frame() const { return frame_; }
    void SetWidth(int width) { width_ = width; }
    void SetHeight(int height) { height_ = height; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::pair<int, int> Size() const { return {width_, height_}; }
    void TakeFrameSize();          // the frame's current outer size becomes the stored size
    wxSize FrameClientSize() const;  // 0 x 0 without a frame
    void MaximizeFrame();

    // Window
    void SetTitle(const std::string& text);
    void SetStatusText(const std::string& text);  // field 0
    void RefreshFrame(bool eraseBackground);
    void UpdateFrame();

    // Cursors: kArrowCursor the normal arrow, kBusyCursor the arrow with hourglass.
    enum CursorKind : int { kArrowCursor = 0, kBusyCursor = 1 };
    void CreateCursor(int k, wxStockCursor stock);
    void SetCursor(int k);

    // Runs command id on the frame exactly as if its menu entry had been chosen
    // (a check entry toggles first).
    void ProcessCommand(int id);

    // A modal message box; returns wxID_OK, wxID_YES or wxID_NO.
    int MessageBox(const std::string& text, const std::string& caption, long style);

    // A file dialog on folder showing pattern ("*.zvv") under description.
    // On OK the full path of the chosen file goes into result. Saving asks
    // before a file is replaced.
    bool ChooseFile(const std::string& folder, std::string& result, const std::string& pattern,
                    const std::string& description, FileMode mode, const std::string& title);

    // Lets the player pick a file anywhere and copies it, under its own name,
    // into folder without replacing a file that is there. True when the player
    // confirmed a choice, whether or not the copy could be made: a name that
    // would leave the folder is refused and a failed copy leaves the folder
    // as it was; the callers rebuild the menus either way.
    bool AddFileByCopy(const std::string& pattern, const std::string& description, const std::string& folder,
                       const std::string& title);

    // Test seam. GTK's file dialog cannot be answered from a modal dialog hook
    // (a path set there is lost), so a test presets the next answer: a full
    // path as if the player had chosen it, or nullopt for Cancel. Each preset
    // answers one dialog, which is then not shown.
    void PresetFileChoice(std::optional<std::string> path) { presets_.push_back(std::move(path)); }
    bool HasPresetFileChoice() const { return !presets_.empty(); }

    // "description (pattern)|pattern", the wildcard of the file dialogs.
    static std::string Wildcard(const std::string& description, const std::string& pattern);

    // Menus. Slot n is a menu being built; it belongs to whatever it is
    // appended to.
    void NewMainBar();    // the previous main bar is retired
    void NewEditorBar();  // the previous editor bar is retired
    void NewMenu(int slot);
    void NewEditorMenu();
    void AppendItem(int slot, int id, const std::string& text, bool check);
    void AppendSubMenu(int slot, int fromSlot, const std::string& text);
    void AppendSeparator(int slot);
    void CheckInMenu(int slot, int id, bool checked);
    void AppendMenuToBar(int slot, const std::string& title);
    // A menu of the main bar being built, kept so that it can be filled
    // after the bar is attached: a handle for ReopenMenu (-1: none).
    int KeepMenu(int slot);
    // Puts a kept menu into `slot` again, to append to it; false when it is
    // gone since (a new main bar was made). CloseMenu(slot) when done.
    bool ReopenMenu(int kept, int slot);
    void CloseMenu(int slot);
    void AppendEditorItem(int id, const std::string& text);
    void AppendEditorSeparator();
    void AppendEditorMenuToBar(const std::string& title);
    void Check(int id, bool checked);  // anywhere in the main bar; unknown ids are ignored
    void EnableInEditorBar(int id, bool enabled);
    void EnableTool(int id, bool enabled);  // on the frame's toolbar; unknown ids are ignored
    void AttachMainBar();
    void AttachEditorBar();

    wxMenuBar* MainBar() const { return mainBar_; }
    wxMenuBar* EditorBar() const { return editorBar_; }
    wxMenu* MenuSlot(int slot) const;

    // At exit: destroys the retired bars and whichever of the current bars is
    // not attached to the frame, then forgets the frame. editorActive tells
    // which bar the frame shows; the link also remembers which one it attached
    // last, and never deletes that one, since the frame's destruction does.
    void Shutdown(bool editorActive);

private:
    bool TakePreset(std::optional<std::string>& answer);

    wxFrame* frame_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    wxMenuBar* mainBar_ = nullptr;
    wxMenu* slots_[kMenuSlots] = {};
    wxMenuBar* editorBar_ = nullptr;
    wxMenu* editorMenu_ = nullptr;
    wxCursor cursors_[2];  // made on first use
    wxStockCursor cursorStocks_[2] = {wxCURSOR_NONE, wxCURSOR_NONE};
    std::vector<wxMenu*> kept_;  // menus of the current main bar
    std::vector<wxMenuBar*> retiredMainBars_;
    std::vector<wxMenuBar*> retiredEditorBars_;

    wxMenuBar* attached_ = nullptr;  // the bar last given to the frame
    std::vector<std::optional<std::string>> presets_;
};
