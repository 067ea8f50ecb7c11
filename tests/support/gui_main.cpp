// Entry of the GUI test programs whose application is a plain wxApp.

#include <wx/app.h>

#include "gui_test_main.h"

int main(int argc, char** argv) {
    return RunGuiTests(argc, argv, [] { return new wxApp; }, true);
}
