// The programs' entry: the toolkit's own main, which prints its error and
// ends with a non-zero status when there is no display to start on.

#include "shell/my_app.h"

wxIMPLEMENT_APP(MyApp);
