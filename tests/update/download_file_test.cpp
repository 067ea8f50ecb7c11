// wxDownloadFile and wxDownloadEvent on the GUI thread, and the texts of the
// download progress window.

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "test_server.h"
#include "update/download_file.h"
#include "update/download_progress_dlg.h"

namespace {

// One event as the handler found it, with the thread it ran on. Equality covers all four fields,
// so comparing two vectors checks the count, order, numbers and thread of the events at once.
struct Seen {
    std::int32_t status;
    std::int64_t bytesRead, totalSize;
    bool onGuiThread;
    bool operator==(const Seen& o) const {
        return status == o.status && bytesRead == o.bytesRead && totalSize == o.totalSize &&
               onGuiThread == o.onGuiThread;
    }
};

// Google Test prints a failed comparison through this. A thread is named only when it is the wrong
// one: "{2, 1024, 2048}" on the GUI thread, "{2, 1024, 2048, worker}" off it.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.status << ", " << s.bytesRead << ", " << s.totalSize << (s.onGuiThread ? "" : ", worker")
               << "}";
}

}  // namespace

class DownloadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        frame = new wxFrame(nullptr, wxID_ANY, "downloads");
        // The values are copied out at once, because the event object need not outlive its
        // handler.
        frame->Bind(wxEVT_DOWNLOAD_NOTIFY, [this](wxDownloadEvent& e) {
            seen.push_back({e.GetDownloadStatus(), e.GetBytesRead(), e.GetTotalSize(), wxThread::IsMain()});
        });
    }
    void TearDown() override { frame->Destroy(); }

    // Runs one download to its end and returns the events it caused. No event loop runs here, so
    // the list is complete only because the handlers have run by the time Wait() returns. The
    // thread object lives on the stack and must therefore have ended before this returns.
    std::vector<Seen> Run(const std::string& url, std::int64_t chunk = 1024, bool notify = true) {
        seen.clear();
        wxDownloadFile thread(frame, url, (data.Path() / "x.zvl").string(), notify, chunk);
        EXPECT_EQ(wxTHREAD_NO_ERROR, thread.Create());
        EXPECT_EQ(wxTHREAD_NO_ERROR, thread.Run());
        thread.Wait();
        return seen;
    }

    TempFolder site, data;
    // Declared after site, whose path it needs when built; it is also destroyed first, while the
    // folder still exists.
    TestServer server{site.Path()};
    wxFrame* frame = nullptr;
    std::vector<Seen> seen;
};

TEST_F(DownloadFileTest, EveryEventHandledOnTheGuiThreadInOrderBeforeWaitReturns) {
    // The sizes lie around the chunk of 1024: 1000 is less than one chunk, 2048 is exactly two,
    // and 3000 is two with 952 bytes left over.
    WriteBytes(site.Path() / "1000", std::string(1000, 'a'));
    WriteBytes(site.Path() / "2048", std::string(2048, 'b'));
    WriteBytes(site.Path() / "3000", std::string(3000, 'c'));
    const std::string base = server.Base();
    // The last event repeats the count of the last progress event, not the size of the file: 3000
    // bytes end with 2048, and 1000 bytes, or a run without notify, end with 0. Status 1 closes
    // the transfers that succeed and -1 those that fail.
    const struct {
        std::string url;
        std::int64_t chunk;
        bool notify;
        std::vector<Seen> events;
    } cases[] = {
        {base + "/1000", 1024, true, {{0, 0, 0, true}, {1, 0, 1000, true}}},
        {base + "/2048", 1024, true, {{0, 0, 0, true}, {2, 1024, 2048, true}, {2, 2048, 2048, true}, {1, 2048, 2048, true}}},
        // No length announced: the total stays 0.
        {base + "/nolength/3000", 1024, true, {{0, 0, 0, true}, {2, 1024, 0, true}, {2, 2048, 0, true}, {1, 2048, 0, true}}},
        {base + "/2048", 1024, false, {{0, 0, 0, true}, {1, 0, 2048, true}}},
        {base + "/missing", 1024, true, {{0, 0, 0, true}, {-1, 0, 0, true}}},
        {"http://127.0.0.1:1/x", 1024, true, {{0, 0, 0, true}, {-1, 0, 0, true}}},
        {"not a url", 1024, true, {{0, 0, 0, true}, {-1, 0, 0, true}}},
        // A transfer cut short fails after its progress.
        {base + "/cut/3000", 1024, true, {{0, 0, 0, true}, {2, 1024, 3000, true}, {-1, 1024, 3000, true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.events, Run(c.url, c.chunk, c.notify)) << c.url;
}

// Negative sizes are raised to 1 as well. The threads are never run; only the constructor's
// correction is looked at.
TEST_F(DownloadFileTest, ChunkSizeOfZeroBecomesOne) {
    wxDownloadFile zero(frame, "http://127.0.0.1:1/", "x", true, 0);
    EXPECT_EQ(1, zero.ChunkSize());
    wxDownloadFile negative(frame, "http://127.0.0.1:1/", "x", true, -5);
    EXPECT_EQ(1, negative.ChunkSize());
}

TEST(DownloadEventTest, RegisteredByNameAndClonedWhole) {
    // Creation by name works only for a class entered in the toolkit's run-time class table. The
    // caller owns the new object, hence the unique_ptr.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("wxDownloadEvent"));
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxNotifyEvent)));
    auto* event = wxDynamicCast(made.get(), wxDownloadEvent);
    ASSERT_NE(nullptr, event);
    EXPECT_EQ(DownloadIdle, event->GetDownloadStatus());
    EXPECT_EQ(0, event->GetId());
    EXPECT_EQ(wxEVT_NULL, event->GetEventType());

    wxDownloadEvent original(wxEVT_DOWNLOAD_NOTIFY, 7);
    original.SetDownloadStatus(DownloadProgress);
    original.SetURL("http://x/y");
    original.SetLocalPath("/tmp/y");
    // Both sizes exceed 4294967295, so a copy or accessor that kept only 32 bits would show. They
    // also differ from each other, so a swap would show too.
    original.SetBytesRead(5000000000LL);
    original.SetTotalSize(6000000000LL);
    // The toolkit clones an event that is queued for another thread, so a field left out of
    // Clone() would never reach the handler. The cast below also fails if the copy is only of a
    // base class.
    std::unique_ptr<wxEvent> copy(original.Clone());
    auto* c = wxDynamicCast(copy.get(), wxDownloadEvent);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(7, c->GetId());
    EXPECT_EQ(wxEVT_DOWNLOAD_NOTIFY, c->GetEventType());
    EXPECT_EQ(DownloadProgress, c->GetDownloadStatus());
    EXPECT_EQ("http://x/y", c->GetURL());
    EXPECT_EQ("/tmp/y", c->GetLocalPath());
    EXPECT_EQ(5000000000LL, c->GetBytesRead());
    EXPECT_EQ(6000000000LL, c->GetTotalSize());
}

TEST(DownloadProgressDialogTest, TextsAndGaugeFollowTheEvents) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    frame->Show();
    {
        DownloadProgressDialog dialog("Zorvek 4.1d 2D", wxEmptyString, 100, frame,
                                      wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_SMOOTH | wxPD_CAN_ABORT);
        // The trailing blanks belong to the label, and the comparison below expects them in the
        // message unchanged.
        dialog.label = "Downloading Layouts/Tower.zvl        ";
        // ProcessEvent runs the handler before it returns, so the message and gauge can be read
        // right after each call.
        auto send = [&](std::int32_t status, std::int64_t read, std::int64_t total) {
            wxDownloadEvent event(wxEVT_DOWNLOAD_NOTIFY, 1);
            event.SetDownloadStatus(status);
            event.SetBytesRead(read);
            event.SetTotalSize(total);
            dialog.GetEventHandler()->ProcessEvent(event);
        };
        // Sizes are shown in units of 1024 bytes: 5120 of 10240 gives 5K / 10K, 50 % and a gauge
        // of 50. At 10240 of 10240 the text says 100 % but the gauge 99, one below the dialog's
        // maximum of 100, which a wxProgressDialog takes as the end of its work.
        const struct {
            std::int32_t status;
            std::int64_t read, total;
            const char* second;  // line after the label
            int gauge;
        } steps[] = {
            {DownloadStarted, 0, 0, "...", 0},
            {DownloadProgress, 5120, 0, "5K", 0},                // no length: kilobytes only
            {DownloadProgress, 5120, 10240, "50 % (5K / 10K)", 50},
            {DownloadProgress, 10240, 10240, "100 % (10K / 10K)", 99},  // the gauge stops short
            {DownloadProgress, 1024, 1000, "1K", 0},             // under 1K announced: no total to divide by
        };
        for (const auto& s : steps) {
            send(s.status, s.read, s.total);
            EXPECT_EQ(dialog.label + "\n" + s.second, dialog.GetMessage()) << s.second;
            EXPECT_EQ(s.gauge, dialog.GetValue()) << s.second;
        }
        // Two finished and one failed, mixed, must count as 2 and 1. The idle event and the
        // started and progress events sent above must add to neither.
        send(DownloadFinished, 0, 0);
        send(DownloadFailed, 0, 0);
        send(DownloadFinished, 0, 0);
        send(DownloadIdle, 0, 0);
        EXPECT_EQ(2, dialog.filesDone);
        EXPECT_EQ(1, dialog.filesFailed);
    }
    // The inner block has already ended the dialog, which must go before its parent.
    frame->Destroy();
}
