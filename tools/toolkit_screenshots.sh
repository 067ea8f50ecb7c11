#!/bin/sh
# Pictures of the dialogs in one language of the game, the toolkit's own
# (Yes/No question, file chooser, colour chooser) and ours (options and the
# rest of dialog_shots), for a person to check that every text follows it.
#
# Run: tools/toolkit_screenshots.sh [language file] [output folder] [build folder]
#      (defaults: Deutsch.txt, ./toolkit-shots, ./build; needs xvfb-run and
#      ImageMagick, and the dialog_shots and toolkit_dialog_shots targets built)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
language=${1:-Deutsch.txt}
out=${2:-toolkit-shots}
build=${3:-"$root/build"}
for program in dialog_shots toolkit_dialog_shots; do
    [ -x "$build/bin/$program" ] || { echo "toolkit_screenshots: build the $program target in $build first" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

shoot() {
    xvfb-run -a -s "-screen 0 1280x1024x24" env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
        ZORVEK_SOURCE_DIR="$root" "$@" </dev/null
}
shoot "$build/bin/dialog_shots" "$out" "$language"
for dialog in question open colour; do
    shoot "$build/bin/toolkit_dialog_shots" "$out/$dialog.png" "$language" "$dialog"
done
echo "Pictures in $out"
