// Entry of the tests that run the game on a screen of twice the usual
// density: GTK reads GDK_SCALE once, when the toolkit starts, and CTest
// hands a test program only one variable of its own, so the program sets
// it itself.

#include <cstdlib>

#include "gui_test_main.h"
#include "shell/my_app.h"

int main(int argc, char** argv) {
    setenv("GDK_SCALE", "2", 1);
    return RunGuiTests(argc, argv, []() -> wxApp* { return new MyApp; }, false);
}
