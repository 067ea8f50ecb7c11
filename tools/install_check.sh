#!/bin/sh
# Checks the game as a player gets it: installed into a read-only prefix, that
# prefix moved elsewhere, and the Debian package. Run by `tools/setup.sh test`
# after the build; usage: tools/install_check.sh [build-folder]
#
# The checks inside the game are the GUI tests of tests/install: their
# program is copied into the installed bin/ folder and run from there, with
# ZORVEK_INSTALLED_PREFIX naming the tree it must find its data in. As root,
# the programs run as the user nobody, for whom the read-only tree is really
# read-only.
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d /tmp/zorvek-install-XXXXXX)
chmod 755 "$work"
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failed=0
ok() { echo "ok   $1 ($(date +%T))"; }
fail() { echo "FAIL $1"; failed=1; }
# Runs a check quietly; its output is shown when it fails.
check() {
    what=$1
    shift
    if "$@" >"$work/check.log" 2>&1; then
        ok "$what"
    else
        cat "$work/check.log"
        fail "$what"
    fi
}

player=65534
as_player() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid="$player" --regid="$player" --clear-groups -- "$@"
    else
        "$@"
    fi
}

# A fresh home for one run, with a settings file of this version so that the
# first-start dialogs stay away.
fresh_home() {
    home=$(mktemp -d "$work/home-XXXXXX")
    mkdir -p "$home/.config/Zorvek"
    printf '; Zorvek %s 2D INI File, do not edit\n\nWindowXSize        = 900\nWindowYSize        = 700' \
        "$version" >"$home/.config/Zorvek/Zorvek2D.ini"
    if [ "$(id -u)" -eq 0 ]; then chown -R "$player:$player" "$home"; fi
    echo "$home"
}

# Runs a command as the player, in that home.
in_game_env() {
    home=$1
    shift
    as_player env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE=/dev/null \
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@"
}

# The installed program itself: started on a display of its own, its window
# title names the layout once the first game is dealt.
starts_and_deals() {
    prefix=$1
    home=$(fresh_home)
    in_game_env "$home" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        "$1/bin/zorvek2d" --layout pyramid </dev/null >/dev/null 2>&1 &
        pid=$!
        tries=0
        while [ $tries -lt 120 ]; do
            if xwininfo -root -tree 2>/dev/null | grep -q "\"Zorvek $2 2D - Pyramid.zvl"; then
                kill $pid
                exit 0
            fi
            kill -0 $pid 2>/dev/null || exit 1
            sleep 0.5
            tries=$((tries + 1))
        done
        kill $pid
        exit 1' sh "$prefix" "$version" &&
        [ -d "$home/.local/share/Zorvek/Scores" ]
}

in_game_tests() {
    prefix=$1
    home=$(fresh_home)
    in_game_env "$home" env ZORVEK_INSTALLED_PREFIX="$prefix" timeout 600 \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$prefix/bin/install_gui_tests" </dev/null
}

check_prefix() {
    prefix=$1
    where=$2
    check "$where: --version" [ "$("$prefix/bin/zorvek2d" --version)" = "zorvek2d $version" ]
    check "$where: zorvek2d starts and deals on the layout of --layout" starts_and_deals "$prefix"
    check "$where: play, editor, add-by-copy, sound module, help (tests/install)" in_game_tests "$prefix"
}

version=$("$build/bin/zorvek2d" --version | cut -d' ' -f2)

# ---- cmake --install into a prefix that is then made read-only ----
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/zorvek2d lib/zorvek/libzorvek_sound.so lib/zorvek/libzorvek_music.so lib/zorvek/libzorvek_help.so \
    share/zorvek/Language/English.txt \
    share/zorvek/Language/English.zip share/zorvek/Layouts/Default.zvl share/zorvek/Tilesets/Numbers.png \
    share/zorvek/Backgrounds/Fujiyama.jpg share/zorvek/Textures/Side_Wood.png share/zorvek/Sounds/Select.wav \
    share/applications/zorvek2d.desktop share/metainfo/zorvek2d.metainfo.xml share/man/man6/zorvek2d.6 \
    share/icons/hicolor/48x48/apps/zorvek2d.png share/icons/hicolor/64x64/apps/zorvek2d.png \
    share/icons/hicolor/128x128/apps/zorvek2d.png share/icons/hicolor/256x256/apps/zorvek2d.png; do
    [ -f "$prefix/$file" ] || fail "installed: $file"
done
check "desktop-file-validate" desktop-file-validate "$prefix"/share/applications/*.desktop
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml
cp "$build/bin/install_gui_tests" "$prefix/bin/"
chmod -R a-w "$prefix"
check_prefix "$prefix" "installed"

# ---- the same tree moved elsewhere ----
mkdir -p "$work/moved/elsewhere"
chmod u+w "$prefix"
mv "$prefix" "$work/moved/elsewhere/tree"
chmod a-w "$work/moved/elsewhere/tree"
check_prefix "$work/moved/elsewhere/tree" "moved"

# ---- the Debian package ----
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$work/deb/zorvek_${version}_$(dpkg --print-architecture).deb
if [ -f "$deb" ]; then
    ok "cpack -G DEB made $(basename "$deb")"
    info=$(dpkg-deb -I "$deb")
    for dependency in libc6 libstdc++6 libwxgtk3.2 libsdl2-mixer-2.0-0; do
        echo "$info" | grep -E '^ Depends:' | grep -q "$dependency" || fail "dpkg-deb -I: depends on $dependency"
    done
    contents=$(dpkg-deb -c "$deb")
    for file in ./usr/bin/zorvek2d ./usr/lib/zorvek/libzorvek_sound.so ./usr/lib/zorvek/libzorvek_music.so \
        ./usr/lib/zorvek/libzorvek_help.so ./usr/share/zorvek/Language/English.txt \
        ./usr/share/applications/zorvek2d.desktop ./usr/share/metainfo/zorvek2d.metainfo.xml \
        ./usr/share/icons/hicolor/256x256/apps/zorvek2d.png ./usr/share/man/man6/zorvek2d.6; do
        echo "$contents" | grep -q " $file\$" || fail "dpkg-deb -c: $file"
    done
    if echo "$contents" | grep -q "install_gui_tests"; then fail "dpkg-deb -c: no test program"; fi
    dpkg -x "$deb" "$work/root"
    cp "$build/bin/install_gui_tests" "$work/root/usr/bin/"
    chmod -R a-w "$work/root"
    check_prefix "$work/root/usr" "package"
else
    fail "cpack -G DEB made zorvek_${version}_<arch>.deb"
    ls "$work/deb" || true
fi

if [ "$failed" -ne 0 ]; then
    echo "install check: FAILED"
    exit 1
fi
echo "install check: passed"
