#!/bin/sh
# Start-up time and idle memory of zorvek2d and zorvek3d, each beside a
# minimal wxWidgets 3.2 frame of its kind built here (menu bar, status bar, a
# panel or a GL canvas that paints itself):
#   mapped   ms from launch until the main window is mapped;
#   painted  ms from launch until the window first shows the picture it
#            settles on: the complete board, or the first frame of the scene;
#   RSS/PSS  memory, idle three seconds after that, in MiB.
# One Xvfb server (-noreset) serves every run, as a desktop's server would
# (a fresh server makes every first connection cheaper). Each program starts
# 5 times, in turn with the others and in another order each round, with
# the settings a player has after the first start; one unmeasured start of
# each warms the caches first. A row
# "zorvek2d+music" names a tune in the settings and plays it into SDL's disk
# driver, so that the music's loading is in the measurement. The 2D game
# keeps the pictures it made for its window (~/.cache/Zorvek) and takes them
# at the next start: the row "zorvek2d-cold" empties that folder before each
# of its starts, as after a change of tile set, background or window size.
# The game loads its sound at the player's first move: the row
# "zorvek2d-clicked" reads the memory after one click on the middle of the
# board (through XTest) instead, with the sound player made.
# Prints every run, then the medians and the ratios to the minimal frames.
# Usage: bench/shell/startup.sh [BUILD_DIR] [RUNS]   (defaults: build, 5)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
for program in zorvek2d zorvek3d; do
    [ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build it first" >&2; exit 1; }
done
version=$(sed -n 's/^#define ZORVEK_VERSION "\(.*\)"$/\1/p' "$build/generated/zorvek_config.h")

work=$(mktemp -d /tmp/zorvek-startup-XXXXXX)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
cc -O2 -o "$work/map_timer" "$here/map_timer.c" -lXext -lX11 -ldl
# shellcheck disable=SC2046
c++ -O2 -o "$work/minimal_frame" "$here/minimal_frame.cpp" $(wx-config --cxxflags --libs core,base)
# shellcheck disable=SC2046
c++ -O2 -o "$work/minimal_gl_frame" "$here/minimal_gl_frame.cpp" $(wx-config --cxxflags --libs gl,core,base) -lGL

# The settings a player has after the first start, with a window of the
# minimal frames' size. $1: the edition as the title names it (2D or GL),
# $2: music.
settings() {
    cat <<INI
; Zorvek $version $1 INI File, do not edit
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
Music              = $2
WindowXSize        = 1000
WindowYSize        = 760
MessageBoxWhenLose = 1
INI
}
for home in plain music cold; do
    mkdir -p "$work/$home/.config/Zorvek"
done
settings 2D none > "$work/plain/.config/Zorvek/Zorvek2D.ini"
settings GL none > "$work/plain/.config/Zorvek/Zorvek3D.ini"
settings 2D '"Still_Water.mid"' > "$work/music/.config/Zorvek/Zorvek2D.ini"
settings 2D none > "$work/cold/.config/Zorvek/Zorvek2D.ini"

# A free display number, then one server for everything.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$display" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

# name, home folder, program: prints "name mapped painted rss pss" or
# "name FAILED". A name ending in "-clicked" clicks once before the memory.
measure() {
    case $1 in *-clicked) click=1 ;; *) click= ;; esac
    if result=$(env HOME="$work/$2" XDG_CONFIG_HOME="$work/$2/.config" ${click:+MAP_TIMER_CLICK=1} \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
        "$work/map_timer" "$3" </dev/null 2>>"$work/errors.txt"); then
        echo "$1 $result"
    else
        echo "$1 FAILED"
    fi
    # The program just ended may still be tearing down (a GL context, the
    # server's resources): the next start begins on a quiet machine.
    sleep 1
}
rows="minimal zorvek2d zorvek2d+music zorvek2d-clicked zorvek2d-cold minimal_gl zorvek3d"
row() {
    case $1 in
    minimal) measure minimal plain "$work/minimal_frame" ;;
    zorvek2d) measure zorvek2d plain "$build/bin/zorvek2d" ;;
    zorvek2d+music) measure zorvek2d+music music "$build/bin/zorvek2d" ;;
    zorvek2d-clicked) measure zorvek2d-clicked plain "$build/bin/zorvek2d" ;;
    zorvek2d-cold)
        rm -rf "$work/cold/.cache"
        measure zorvek2d-cold cold "$build/bin/zorvek2d"
        ;;
    minimal_gl) measure minimal_gl plain "$work/minimal_gl_frame" ;;
    zorvek3d) measure zorvek3d plain "$build/bin/zorvek3d" ;;
    esac
}
# Each round in its own order, the same for every run of the script: what
# runs just before a start changes it (a large program just ended leaves
# its memory to the next, a small one does not), and a fixed order would
# give one row that advantage in every round.
all() {
    # shellcheck disable=SC2086  # one word per row
    for name in $(/usr/bin/python3 -c 'import random, sys
rows = sys.argv[2:]
random.Random(int(sys.argv[1])).shuffle(rows)
print(*rows)' "$1" $rows); do
        row "$name"
    done
}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
all 0 >/dev/null  # warm-up, not counted
: >"$work/times.txt"
i=1
while [ "$i" -le "$runs" ]; do
    all "$i" | tee -a "$work/times.txt"
    i=$((i + 1))
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -s "$work/errors.txt" ]; then
    echo "what failed runs printed:"
    sort "$work/errors.txt" | uniq -c | head -n 20
fi

/usr/bin/python3 - "$work/times.txt" <<'PY'
import statistics, sys
runs, failed = {}, {}
for line in open(sys.argv[1]):
    fields = line.split()
    if len(fields) == 5 and fields[1] != "FAILED":
        runs.setdefault(fields[0], []).append([float(f) for f in fields[1:]])
    elif fields:
        failed[fields[0]] = failed.get(fields[0], 0) + 1
        runs.setdefault(fields[0], [])

def median(name, column):
    values = [r[column] for r in runs.get(name, []) if r[column] >= 0]
    return statistics.median(values) if values else None

def text(value, scale=1.0):
    return "-" if value is None else f"{value / scale:.1f}"

def ratio(a, b):
    return "-" if a is None or b is None else f"{a / b:.2f}"

print()
print(f"{'medians':16} {'runs':>5} {'mapped ms':>10} {'painted ms':>11} {'RSS MiB':>8} {'PSS MiB':>8}")
for name in ("minimal", "zorvek2d", "zorvek2d-cold", "zorvek2d-clicked", "zorvek2d+music", "minimal_gl", "zorvek3d"):
    if name not in runs:
        continue
    ok = len(runs[name])
    note = f" ({failed[name]} failed)" if failed.get(name) else ""
    print(f"{name:16} {ok:>5} {text(median(name, 0)):>10} {text(median(name, 1)):>11} "
          f"{text(median(name, 2), 1024):>8} {text(median(name, 3), 1024):>8}{note}")
print()
print(f"{'ratios':26} {'mapped':>7} {'painted':>8} {'RSS':>6} {'PSS':>6}   goal: painted and RSS at most 1.30 / 1.20")
for name, base in (("zorvek2d", "minimal"), ("zorvek2d-cold", "minimal"), ("zorvek2d-clicked", "minimal"),
                   ("zorvek2d+music", "minimal"), ("zorvek3d", "minimal_gl")):
    if name in runs and base in runs:
        cells = [ratio(median(name, c), median(base, c)) for c in range(4)]
        print(f"{name + ' / ' + base:26} {cells[0]:>7} {cells[1]:>8} {cells[2]:>6} {cells[3]:>6}")
if failed:
    print("failed runs: " + ", ".join(f"{n} {c}" for n, c in sorted(failed.items())))
PY
