#!/bin/sh
# Start-up time of zorvek2d next to a minimal wxWidgets 3.2 frame (menu bar,
# status bar, painted panel): milliseconds from launch until the main window
# is mapped, on one Xvfb display, each program started 5 times in turn with
# an existing settings file; prints every run and the medians.
# Usage: bench/shell/startup.sh [BUILD_DIR]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game="$build/bin/zorvek2d"
[ -x "$game" ] || { echo "no $game: build the zorvek2d target first" >&2; exit 1; }

work=$(mktemp -d /tmp/zorvek-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/map_timer" "$here/map_timer.c" -lX11
# shellcheck disable=SC2046
c++ -O2 -o "$work/minimal_frame" "$here/minimal_frame.cpp" $(wx-config --cxxflags --libs core,base)

# The settings a player has after the first start, with a window of the
# minimal frame's size.
mkdir -p "$work/home/.config/Zorvek"
cat > "$work/home/.config/Zorvek/Zorvek2D.ini" <<INI
; Zorvek 4.1d 2D INI File, do not edit
BackgroundColor    = 0,160,0,255
EasyMode           = 1
ShowChrono         = 1
Shadows            = 1
RemovalEffect      = 1
Language           = "English.txt"
Layout             = "Default.zvl"
TileSet            = "Numbers.png"
Background         = "Fujiyama.jpg"
SideTexture        = "Side_Wood.png"
SoundEffects       = 1
Sound1             = "Select.wav"
Sound2             = "Remove.wav"
Sound3             = "Beside.wav"
Music              = none
WindowXSize        = 1000
WindowYSize        = 760
MessageBoxWhenLose = 1
INI

cat > "$work/run.sh" <<RUN
#!/bin/sh
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# Warm the file cache and the toolkit once; not counted.
"$work/map_timer" "$work/minimal_frame" >/dev/null
"$work/map_timer" "$game" >/dev/null
for i in 1 2 3 4 5; do
    printf 'minimal %s\n' "\$("$work/map_timer" "$work/minimal_frame")"
    printf 'zorvek2d %s\n' "\$("$work/map_timer" "$game")"
done
RUN
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/run.sh" </dev/null > "$work/times.txt" 2>/dev/null

cat "$work/times.txt"
/usr/bin/python3 - "$work/times.txt" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    name, ms = line.split()
    times.setdefault(name, []).append(float(ms))
minimal = statistics.median(times["minimal"])
game = statistics.median(times["zorvek2d"])
print(f"median minimal frame: {minimal:.1f} ms")
print(f"median zorvek2d:      {game:.1f} ms")
print(f"ratio:                {game / minimal:.2f} (goal: at most 1.30)")
PY
