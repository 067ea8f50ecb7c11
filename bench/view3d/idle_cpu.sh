#!/bin/sh
# CPU time zorvek3d takes while nothing moves: started on an Xvfb display
# with an existing settings file, left 8 s to draw its first frames, then
# its CPU ticks (user + system, /proc/<pid>/stat) counted over 10 s with
# the pointer still. Prints the ticks and the share of one core.
# Usage: bench/view3d/idle_cpu.sh [BUILD_DIR]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game="$build/bin/zorvek3d"
[ -x "$game" ] || { echo "no $game: build the zorvek3d target first" >&2; exit 1; }

work=$(mktemp -d /tmp/zorvek-idle-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Zorvek"
printf '; Zorvek 4.1d GL INI File, do not edit\nWindowXSize        = 1000\nWindowYSize        = 760\nMusic              = none\n' \
    > "$work/home/.config/Zorvek/Zorvek3D.ini"

cat > "$work/measure.sh" <<'SH'
#!/bin/sh
set -eu
"$GAME" </dev/null >/dev/null 2>&1 &
pid=$!
sleep 8
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "zorvek3d idle: $((after - before)) ticks in 10 s at $hz ticks/s" \
     "($(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }')% of one core)"
SH
chmod +x "$work/measure.sh"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GAME="$game" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh"
