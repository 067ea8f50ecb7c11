#include "gui_test_main.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

int RunGuiTests(int argc, char** argv, wxApp* (*makeApp)(), bool runOnInit) {
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests without a display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // Quiet, repeatable surroundings for the toolkit and the sound player,
    // unless the person running the tests chose otherwise.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZORVEK_RUNTIME_DIR", ZORVEK_TEST_RUNTIME_DIR, 0);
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
