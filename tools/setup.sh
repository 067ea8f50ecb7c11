#!/bin/sh
# Sets Zorvek up on a Debian 12 machine: installs the packages that are
# missing, configures and builds, then starts the game (run) or runs the
# whole test suite headless (test). Usage: tools/setup.sh [run [2d|3d]|test|build]
set -eu
mode=${1:-run}
cd "$(dirname "$0")/.."
root=$(pwd)

PACKAGES="build-essential cmake pkg-config libwxgtk3.2-dev libgl-dev libglx-dev
libglu1-mesa-dev libgl1-mesa-dri xvfb xauth libsdl2-dev libsdl2-mixer-dev
timgm6mb-soundfont libgtest-dev libgmock-dev googletest libbenchmark-dev zip
imagemagick sox ccache python3-pil libcurl4-openssl-dev openssl ca-certificates dpkg-dev appstream
desktop-file-utils x11-utils zlib1g-dev clang libclang-rt-14-dev wx3.2-i18n locales libcairo2-dev
libxext-dev libfontconfig-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q $missing
fi

# The game needs no generated locale (the toolkit's texts follow its language
# through C.UTF-8); one test checks that a German locale leaves the game's
# files byte for byte as they are, and skips without it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
    $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "No de_DE.UTF-8 locale: that test will be skipped." >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="$root"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# run_suite FOLDER [NAME=VALUE...] runs every test of one build folder on a
# virtual display (GUI tests are marked to run one at a time), with those
# variables set, and prints ctest's summary; false when a test failed.
run_suite() {
    (
        folder=$1
        shift
        cd "$folder"
        xvfb-run -a -s "-screen 0 1280x1024x24" \
            env GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@" \
            ctest --output-on-failure -j"$jobs" </dev/null | tee ctest.log || true
        # ctest's own exit status is lost in the pipe; its summary tells it.
        summary=$(grep -E "tests passed|tests failed" ctest.log | tail -n 1)
        echo "$folder: $summary"
        case "$summary" in
        "100% tests passed"*) ;;
        *) exit 1 ;;
        esac
    )
}

case "$mode" in
build)
    ;;
run)
    # tools/setup.sh run 3d starts the OpenGL edition.
    program=build/bin/zorvek${2:-2d}
    if [ -x "$program" ]; then
        exec "$program"
    fi
    echo "Built, but $program is not there: see build/bin." >&2
    exit 1
    ;;
test)
    status=0
    # The whole suite, GUI tests included, once more under the address and
    # undefined-behaviour sanitizers. Leaks inside the toolkit's and the
    # system's own libraries are set aside by tools/lsan.supp, one
    # commented entry each.
    # -O1 keeps the exhaustive solver tests and the GUI tests within their
    # time limits; the sanitizers still see every access.
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DZORVEK_SANITIZE=ON -DZORVEK_BENCH=OFF
    cmake --build build-asan -j"$jobs"
    run_suite build-asan ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS=suppressions="$root/tools/lsan.supp":print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 || status=1
    # Every fuzz target for half a minute from its seeds, so that none rots.
    tools/fuzz.sh all 30 </dev/null || status=1
    # Everything, as it ships.
    run_suite build || status=1
    # The game installed, moved and packaged, as a player gets it.
    tools/install_check.sh build || status=1
    exit "$status"
    ;;
*)
    echo "usage: $0 [run [2d|3d]|test|build]" >&2
    exit 2
    ;;
esac
