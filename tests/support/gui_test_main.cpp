#include "gui_test_main.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int RunGuiTests(int argc, char** argv, wxApp* (*makeApp)(), bool runOnInit) {
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without a display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(makeApp());
    if (!wxEntryStart(argc, argv) || (runOnInit && !wxTheApp->CallOnInit())) {
        std::fprintf(stderr, "The toolkit could not start: is there a display?\n");
        return 1;
    }
    // The pictures a plain application would read; an application of the
    // program's own registers them in its OnInit.
    if (runOnInit) wxInitAllImageHandlers();
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "wx assertion at " << file.utf8_str() << ":" << line << " in " << func.utf8_str() << ": "
                      << cond.utf8_str() << " " << msg.utf8_str();
    });
    const int result = RUN_ALL_TESTS();
    if (runOnInit) wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
