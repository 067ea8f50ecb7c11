// The programs' entry: the command line first, then the toolkit's own main,
// which prints its error and ends with a non-zero status when there is no
// display to start on.

#include "core/toolkit_language.h"
#include "shell/my_app.h"
#include "shell/my_frame.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv) {
    const int status = MyApp::ReadCommandLine(argc, argv);
    if (status >= 0) return status;
    // Before the toolkit or the sound start any thread.
    ReserveToolkitLanguageVariable();
    return wxEntry(argc, argv);
}
