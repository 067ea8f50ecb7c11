#!/bin/sh
# Picture of the layout editor for the help books: runs the editor's picture
# test from a build folder under Xvfb and writes help/images/editor.png.
#
# Run: tools/editor_screenshot.sh [build folder]   (needs xvfb-run and ImageMagick)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
tests="$build/bin/commands_gui_tests"
[ -x "$tests" ] || { echo "editor_screenshot: build the commands_gui_tests target in $build first" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
(cd "$build/bin" && xvfb-run -a -s "-screen 0 1280x1024x24" env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    SDL_AUDIODRIVER=dummy ZORVEK_TEST_SHOTS="$out" "$tests" --gtest_filter=LayoutEditor.Picture </dev/null)
mkdir -p "$root/help/images"
cp "$out/editor.png" "$root/help/images/editor.png"
