// Entry of the tests that start the real game: MyApp is the application,
// and each test builds its frame with MyApp::OnInit and takes it down again,
// as the program does once.

#include <gtest/gtest.h>

#include <wx/init.h>

#include "shell/my_app.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without a display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new MyApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "The toolkit could not start: is there a display?\n");
        return 1;
    }
    // A failed toolkit check is a failed test, not a dialog nobody answers.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assertion at " << file.utf8_str() << ":" << line << " in " << func.utf8_str() << ": "
                      << cond.utf8_str() << " " << msg.utf8_str();
    });
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
