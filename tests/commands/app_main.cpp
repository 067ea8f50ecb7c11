// Entry of the tests that start the real game: MyApp is the application,
// and each test builds its frame with MyApp::OnInit and takes it down again,
// as the program does once.

#include "gui_test_main.h"
#include "shell/my_app.h"

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, []() -> wxApp* { return new MyApp; }, false);
}
