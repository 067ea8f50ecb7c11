#!/bin/sh
# Picture of the layout editor for the help books: runs editor_shot from a
# build folder under Xvfb with a fresh user folder and writes
# help/images/editor.png.
#
# Run: tools/editor_screenshot.sh [build folder]   (needs xvfb-run and ImageMagick)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shot="$build/bin/editor_shot"
[ -x "$shot" ] || { echo "editor_screenshot: build the editor_shot target in $build first" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
mkdir -p "$out/home"
(cd "$build/bin" && xvfb-run -a -s "-screen 0 1280x1024x24" env HOME="$out/home" XDG_CONFIG_HOME="$out/home/config" \
    XDG_DATA_HOME="$out/home/data" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy \
    "$shot" "$out" </dev/null)
mkdir -p "$root/help/images"
cp "$out/editor.png" "$root/help/images/editor.png"
