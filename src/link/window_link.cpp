/*
 * Passes the game core's requests on to the main frame and builds its menus. Menus are made in
 * numbered slots, filled there, then appended to a bar or to another menu, which empties the slot.
 * The main bar and the editor bar exist side by side, and attaching one detaches the other.
 * Replaced bars wait in the retired lists, and attached_ records the bar the frame will destroy,
 * so that Shutdown can delete the rest exactly once.
 */
#include "link/window_link.h"
#include "base/wx_utf8.h"
#include "base/paths.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "link/file_copy.h"

namespace {

// Slots run from 0 to 24. The menu methods test this before indexing, so a bad slot number makes
// the call do nothing.
bool ValidSlot(int slot) { return slot >= 0 && slot < WindowLink::kMenuSlots; }

}  // namespace

WindowLink::WindowLink() = default;

// Menus and cursors are released by Shutdown while the toolkit still runs;
// the game object itself outlives the toolkit and must not touch it here.
WindowLink::~WindowLink() = default;

void WindowLink::SetFrame(wxFrame* frame) { frame_ = frame; }

void WindowLink::TakeFrameSize() {
    if (!frame_) return;
    const wxSize size = frame_->GetSize();
    width_ = size.x;
    height_ = size.y;
}

wxSize WindowLink::FrameClientSize() const { return frame_ ? frame_->GetClientSize() : wxSize(0, 0); }

void WindowLink::MaximizeFrame() {
    if (frame_) frame_->Maximize(true);
}

void WindowLink::SetTitle(const std::string& text) {
    if (frame_) frame_->SetTitle(FromUtf8(text));
}

void WindowLink::SetStatusText(const std::string& text) {
    // Until the frame has made its status bar there is nowhere to write.
    if (frame_ && frame_->GetStatusBar()) frame_->SetStatusText(FromUtf8(text), 0);
}

void WindowLink::RefreshFrame(bool eraseBackground) {
    if (frame_) frame_->Refresh(eraseBackground);
}

void WindowLink::UpdateFrame() {
    if (frame_) frame_->Update();
}

// Only the stock id is stored. Resetting the cached cursor makes the next SetCursor build one from
// the new id, even if this kind was shown before.
void WindowLink::CreateCursor(int k, wxStockCursor stock) {
    if (frame_ && (k == kArrowCursor || k == kBusyCursor)) {
        cursorStocks_[k] = stock;
        cursors_[k] = wxNullCursor;
    }
}

// A cursor is read from the theme when it is first shown, not at start-up:
// until then the window shows the arrow the desktop gives it.
void WindowLink::SetCursor(int k) {
    if (!frame_ || (k != kArrowCursor && k != kBusyCursor)) return;
    if (!cursors_[k].IsOk()) {
        // A kind that was never given a stock id is ignored. The arrow is also skipped while the
        // frame has no cursor of its own, because the desktop's arrow is showing already. Once the
        // busy cursor has been set the frame does have one, and the arrow must then be made to
        // replace it.
        if (cursorStocks_[k] == wxCURSOR_NONE || (k == kArrowCursor && !frame_->GetCursor().IsOk())) return;
        cursors_[k] = wxCursor(cursorStocks_[k]);
    }
    frame_->SetCursor(cursors_[k]);
}

void WindowLink::ProcessCommand(int id) {
    if (!frame_) return;
    // The search covers only the bar the frame has now. An id found there takes the frame's own
    // route, which also handles check marks.
    if (frame_->FindItemInMenuBar(id)) {
        frame_->ProcessCommand(id);
        return;
    }
    // In the layout editor the main bar is detached, but its commands must
    // still reach the frame's handlers.
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame_);
    frame_->ProcessWindowEvent(event);
}

int WindowLink::MessageBox(const std::string& text, const std::string& caption, long style) {
    wxMessageDialog dialog(frame_, FromUtf8(text), FromUtf8(caption), style);
    return dialog.ShowModal();
}

std::string WindowLink::Wildcard(const std::string& description, const std::string& pattern) {
    return description + " (" + pattern + ")|" + pattern;
}

// Answers are used in the order they were preset. The return value says whether a preset was there
// at all, and an empty answer with true means Cancel. The callers therefore show a dialog only on
// false.
bool WindowLink::TakePreset(std::optional<std::string>& answer) {
    if (presets_.empty()) return false;
    answer = presets_.front();
    presets_.erase(presets_.begin());
    return true;
}

bool WindowLink::ChooseFile(const std::string& folder, std::string& result, const std::string& pattern,
                            const std::string& description, FileMode mode, const std::string& title) {
    std::optional<std::string> chosen;
    if (!TakePreset(chosen)) {
        const long style = mode == FileMode::Open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        wxFileDialog dialog(frame_, FromUtf8(title), wxString(), wxString(), FromUtf8(Wildcard(description, pattern)), style,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        dialog.SetDirectory(FromUtf8(folder));
        dialog.Centre();
        if (dialog.ShowModal() == wxID_OK) chosen = ToUtf8(dialog.GetPath());
    }
    // Cancel and an empty path end the same way, and result keeps its old value in both cases.
    if (!chosen || chosen->empty()) return false;
    result = *chosen;
    return true;
}

bool WindowLink::AddFileByCopy(const std::string& pattern, const std::string& description, const std::string& folder,
                               const std::string& title) {
    std::optional<std::string> chosen;
    if (!TakePreset(chosen)) {
        wxFileDialog dialog(frame_, FromUtf8(title), wxString(), wxString(), FromUtf8(Wildcard(description, pattern)), wxFD_OPEN,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        dialog.Centre();
        if (dialog.ShowModal() == wxID_OK) chosen = ToUtf8(dialog.GetPath());
    }
    if (!chosen) return false;
    const std::string name = ToUtf8(wxFileName(FromUtf8(*chosen)).GetFullName());
    // Only the chosen file's own name is used, and only if it names a file
    // inside the destination folder.
    if (IsPlainFileName(name)) CopyFileNoReplace(*chosen, JoinPath(folder, name));
    return true;
}

void WindowLink::EnableTool(int id, bool enabled) {
    if (!frame_) return;
    if (wxToolBarBase* bar = frame_->GetToolBar()) bar->EnableTool(id, enabled);
}

void WindowLink::NewMainBar() {
    if (!frame_) return;
    // Kept handles are indexes into this list and mean nothing for the new bar. They must be taken
    // again after each call: once a menu of the new bar is kept, handle 0 names that one.
    kept_.clear();
    // The old bar may still be the one the frame shows, so it cannot be deleted here. Shutdown
    // decides who destroys it.
    if (mainBar_) retiredMainBars_.push_back(mainBar_);
    mainBar_ = new wxMenuBar;
}

void WindowLink::NewEditorBar() {
    if (!frame_) return;
    if (editorBar_) retiredEditorBars_.push_back(editorBar_);
    editorBar_ = new wxMenuBar;
}

void WindowLink::NewMenu(int slot) {
    if (frame_ && ValidSlot(slot)) slots_[slot] = new wxMenu;
}

void WindowLink::NewEditorMenu() {
    if (frame_) editorMenu_ = new wxMenu;
}

// Also null for a valid slot whose menu has already been appended somewhere.
wxMenu* WindowLink::MenuSlot(int slot) const { return ValidSlot(slot) ? slots_[slot] : nullptr; }

void WindowLink::AppendItem(int slot, int id, const std::string& text, bool check) {
    if (!frame_ || !ValidSlot(slot) || !slots_[slot]) return;
    slots_[slot]->Append(id, FromUtf8(text), wxString(), check ? wxITEM_CHECK : wxITEM_NORMAL);
}

void WindowLink::AppendSubMenu(int slot, int fromSlot, const std::string& text) {
    if (!frame_ || !ValidSlot(slot) || !ValidSlot(fromSlot) || !slots_[slot] || !slots_[fromSlot]) return;
    // A menu appended to itself would become its own child and its own owner.
    if (slot == fromSlot) return;
    slots_[slot]->Append(kSubmenuId, FromUtf8(text), slots_[fromSlot]);
    // It belongs to its parent now; the slot must not hand it out twice.
    slots_[fromSlot] = nullptr;
}

void WindowLink::AppendSeparator(int slot) {
    if (frame_ && ValidSlot(slot) && slots_[slot]) slots_[slot]->AppendSeparator();
}

// Works on a menu still in its slot, before any bar holds it; Check does the same once the menu is
// in the main bar. Entries that are not checkable are passed over, since the toolkit does not
// allow checking them.
void WindowLink::CheckInMenu(int slot, int id, bool checked) {
    if (!frame_ || !ValidSlot(slot) || !slots_[slot]) return;
    wxMenuItem* item = slots_[slot]->FindItem(id);
    if (item && item->IsCheckable()) item->Check(checked);
}

void WindowLink::AppendMenuToBar(int slot, const std::string& title) {
    if (!frame_ || !mainBar_ || !ValidSlot(slot) || !slots_[slot]) return;
    mainBar_->Append(slots_[slot], FromUtf8(title));
    // The bar owns the menu from here on. Shutdown deletes whatever the slots still hold, so a
    // pointer left here would be deleted twice.
    slots_[slot] = nullptr;
}

// Call this before AppendMenuToBar, which empties the slot. The list only borrows the menu, so
// ownership does not change.
int WindowLink::KeepMenu(int slot) {
    if (!frame_ || !ValidSlot(slot) || !slots_[slot]) return -1;
    kept_.push_back(slots_[slot]);
    return static_cast<int>(kept_.size()) - 1;
}

bool WindowLink::ReopenMenu(int kept, int slot) {
    if (!frame_ || !ValidSlot(slot) || kept < 0 || kept >= static_cast<int>(kept_.size())) return false;
    // The slot now points at a menu that may already have an owner. Without CloseMenu afterwards,
    // Shutdown would delete it through the slot as well as through its bar.
    slots_[slot] = kept_[kept];
    return true;
}

// Forgets the menu without deleting it. This suits a reopened menu that its bar owns; one that was
// never appended would have no owner left.
void WindowLink::CloseMenu(int slot) {
    if (ValidSlot(slot)) slots_[slot] = nullptr;
}

void WindowLink::AppendEditorItem(int id, const std::string& text) {
    if (frame_ && editorMenu_) editorMenu_->Append(id, FromUtf8(text));
}

void WindowLink::AppendEditorSeparator() {
    if (frame_ && editorMenu_) editorMenu_->AppendSeparator();
}

void WindowLink::AppendEditorMenuToBar(const std::string& title) {
    if (!frame_ || !editorBar_ || !editorMenu_) return;
    editorBar_->Append(editorMenu_, FromUtf8(title));
    editorMenu_ = nullptr;
}

void WindowLink::Check(int id, bool checked) {
    if (!frame_ || !mainBar_) return;
    wxMenuItem* item = mainBar_->FindItem(id);
    if (item && item->IsCheckable()) item->Check(checked);
}

void WindowLink::EnableInEditorBar(int id, bool enabled) {
    if (!frame_ || !editorBar_) return;
    if (wxMenuItem* item = editorBar_->FindItem(id)) item->Enable(enabled);
}

void WindowLink::AttachMainBar() {
    if (!frame_ || !mainBar_) return;
    // The bar shown until now is detached but not destroyed, which makes it the link's to delete.
    // attached_ has to change together with the frame's bar for that reason.
    frame_->SetMenuBar(mainBar_);
    attached_ = mainBar_;
}

void WindowLink::AttachEditorBar() {
    if (!frame_ || !editorBar_) return;
    frame_->SetMenuBar(editorBar_);
    attached_ = editorBar_;
}

void WindowLink::Shutdown(bool editorActive) {
    // editorActive names the bar the frame shows; the link also knows which
    // bar it gave the frame last, and that one is the frame's to destroy,
    // whatever the caller believes. Everything else made here goes now.
    auto destroy = [this](wxMenuBar* bar) {
        if (bar && bar != attached_) delete bar;
    };
    for (wxMenuBar* bar : retiredMainBars_) destroy(bar);
    retiredMainBars_.clear();
    for (wxMenuBar* bar : retiredEditorBars_) destroy(bar);
    retiredEditorBars_.clear();
    // Both current bars pass through destroy whatever the flag says, so it affects only their
    // order. With the editor bar attached, the main bar is deleted and the editor bar is left to
    // the frame.
    destroy(editorActive ? mainBar_ : editorBar_);
    destroy(editorActive ? editorBar_ : mainBar_);
    mainBar_ = editorBar_ = nullptr;
    for (wxMenu*& menu : slots_) {
        delete menu;  // built but never appended anywhere
        menu = nullptr;
    }
    delete editorMenu_;
    editorMenu_ = nullptr;
    cursors_[kArrowCursor] = cursors_[kBusyCursor] = wxNullCursor;
    cursorStocks_[kArrowCursor] = cursorStocks_[kBusyCursor] = wxCURSOR_NONE;
    // Cleared only now, because destroy compares every bar with it. With the pointers and retired
    // lists reset, a second call finds nothing to delete.
    attached_ = nullptr;
    frame_ = nullptr;
}
