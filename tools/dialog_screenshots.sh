#!/bin/sh
# Pictures of the dialogs for the help books: runs dialog_shots from a build
# folder under Xvfb and writes help/images/ (options, colours, halloffame, about,
# winnername, language).png.
#
# Run: tools/dialog_screenshots.sh [build folder]   (needs xvfb-run and ImageMagick)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
shots="$build/bin/dialog_shots"
[ -x "$shots" ] || { echo "dialog_screenshots: build the dialog_shots target in $build first" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
xvfb-run -a -s "-screen 0 1280x1024x24" env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    ZORVEK_SOURCE_DIR="$root" "$shots" "$out" </dev/null
mkdir -p "$root/help/images"
for name in options colours halloffame about winnername language; do
    cp "$out/$name.png" "$root/help/images/$name.png"
done
