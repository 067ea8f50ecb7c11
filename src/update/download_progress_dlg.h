#pragma once

// The progress window of the downloads: one line naming the file, one with
// the percentage and kilobytes, the gauge, the elapsed time and Cancel.

#include <wx/progdlg.h>
#include <wx/timer.h>

#include "update/download_file.h"

class DownloadProgressDialog : public wxProgressDialog {
public:
    DownloadProgressDialog(const wxString& title, const wxString& message, int maximum, wxWindow* parent, int style);

    int filesDone = 0;    // DownloadFinished notifications received
    int filesFailed = 0;  // DownloadFailed notifications received
    wxString label;       // first line of the message for the current file

    // The download running now, ended when the player presses Cancel.
    wxDownloadFile* current = nullptr;
    bool Cancelled() const { return cancelled_; }

    void OnDownloadNotify(wxDownloadEvent& event);

private:
    void OnCancelTimer(wxTimerEvent& event);

    wxTimer cancelTimer_;
    bool cancelled_ = false;

    wxDECLARE_EVENT_TABLE();
};
