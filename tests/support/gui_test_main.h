#pragma once

// The start of the test programs that need the toolkit's GUI on a display
// (Xvfb in CI).

class wxApp;

// Runs the tests with the application makeApp() gives started on the display.
// With runOnInit its OnInit runs before the tests and its OnExit after them;
// otherwise the tests start and end the application themselves, as often as
// they need. A failed toolkit check is a failed test, not a dialog nobody
// answers. Returns what main returns.
int RunGuiTests(int argc, char** argv, wxApp* (*makeApp)(), bool runOnInit);
