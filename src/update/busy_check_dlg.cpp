/*
 * Runs a blocking job on a worker thread behind a modal dialog. Two atomic flags join the threads:
 * the job reads the cancel flag, and a timer on the GUI thread sees the done flag and ends the
 * modal loop.
 */
#include "update/busy_check_dlg.h"

#include <thread>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(BusyCheckDlg, wxDialog)
    EVT_BUTTON(wxID_CANCEL, BusyCheckDlg::OnCancel)
    EVT_TIMER(wxID_ANY, BusyCheckDlg::OnPoll)
wxEND_EVENT_TABLE()

BusyCheckDlg::BusyCheckDlg(wxWindow* parent, const wxString& title, const wxString& message,
                           const wxString& cancelLabel)
    : wxDialog(parent, wxID_ANY, title), poll_(this) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, message), wxSizerFlags().Border(wxALL, 16));
    sizer->Add(new wxButton(this, wxID_CANCEL, cancelLabel), wxSizerFlags().Center().Border(wxBOTTOM, 12));
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void BusyCheckDlg::OnCancel(wxCommandEvent&) {
    // The dialog closes once the worker has noticed.
    cancel_ = true;
    if (wxWindow* button = FindWindow(wxID_CANCEL)) button->Disable();
}

void BusyCheckDlg::OnPoll(wxTimerEvent&) {
    // EndModal is valid only in a modal loop, so a tick outside one does nothing.
    if (done_ && IsModal()) EndModal(cancel_ ? wxID_CANCEL : wxID_OK);
}

bool BusyCheckDlg::Run(const std::function<bool(const std::atomic<bool>& cancel)>& work, bool& cancelled) {
    bool result = false;
    std::thread worker([&] {
        result = work(cancel_);
        done_ = true;
    });
    poll_.Start(50);
    // A dialog hook may answer for the player without showing the window.
    if (ShowModal() == wxID_CANCEL) cancel_ = true;
    poll_.Stop();
    // The worker writes result through a reference to this stack frame, so it must end before
    // result is read or Run returns.
    worker.join();
    cancelled = cancel_;
    return result && !cancelled;
}
