#pragma once

// A small window with a message and Cancel, shown while the update check
// talks to the server on a worker thread, so the game's window keeps
// repainting and the player can give up on a slow server.

#include <atomic>
#include <functional>

#include <wx/dialog.h>
#include <wx/timer.h>

class BusyCheckDlg : public wxDialog {
public:
    BusyCheckDlg(wxWindow* parent, const wxString& title, const wxString& message, const wxString& cancelLabel);

    // Runs work on a worker while the dialog is shown; work should return
    // soon once the flag it is given becomes true. Returns work's result;
    // cancelled tells whether the player pressed Cancel.
    bool Run(const std::function<bool(const std::atomic<bool>& cancel)>& work, bool& cancelled);

private:
    void OnCancel(wxCommandEvent& event);
    void OnPoll(wxTimerEvent& event);

    wxTimer poll_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};

    wxDECLARE_EVENT_TABLE();
};
