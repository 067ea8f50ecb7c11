#!/bin/sh
# Builds one fuzz target for the game's file readers with clang's libFuzzer
# (plus AddressSanitizer and UBSan) and runs it for the given time.
# Usage: tools/fuzz.sh layout|saved_game|scores|text|settings <seconds>
#        tools/fuzz.sh all <seconds>   (each target in turn)
# Builds in build-fuzz/; the corpus grows in build-fuzz/corpus-<target>/ and
# crashing inputs land in build-fuzz/findings-<target>/. The exit status is
# not 0 when a target found a fault.
set -eu
targets="layout saved_game scores text settings"
if [ $# -ne 2 ]; then
    echo "usage: $0 $(echo $targets | tr ' ' '|')|all <seconds>" >&2
    exit 2
fi
if [ "$1" = all ]; then
    status=0
    for t in $targets; do "$0" "$t" "$2" || status=1; done
    exit "$status"
fi
target=$1
seconds=$2
case "$target" in
layout) max_len=4096 ;;
saved_game) max_len=24000 ;;
scores) max_len=4096 ;;
text) max_len=16384 ;;
settings) max_len=4096 ;;
*) echo "unknown target: $target" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build-fuzz"
mkdir -p "$out"
CXX=${CXX:-clang++}
flags="-std=c++17 -O1 -g -fno-omit-frame-pointer -I$root/src -I$root/tests/board/fuzz"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
board_sources="$(ls "$root"/src/base/*.cpp "$root"/src/board/*.cpp)"
libs="-lz -pthread"
case "$target" in
settings)
    # The settings reader is a part of the game core, which needs the
    # toolkit's base and core libraries and fontconfig (no display: no
    # window is opened).
    board_sources="$board_sources $(ls "$root"/src/core/*.cpp) $(ls "$root"/src/link/*.cpp)"
    # The header CMake makes for the programs, with the same fields.
    mkdir -p "$out/generated"
    cat >"$out/generated/zorvek_config.h" <<'CONFIG'
#pragma once
#define ZORVEK_VERSION "4.1d"
#define ZORVEK_DATA_FROM_PROGRAM "../share/zorvek"
#define ZORVEK_MODULE_FROM_PROGRAM "../lib/zorvek"
CONFIG
    flags="$flags -I$out/generated -DZORVEK_2D=1 $(wx-config --cxxflags)"
    libs="$libs $(wx-config --libs core,base) $(pkg-config --libs fontconfig)"
    ;;
esac

# The readers once per sanitizer set, then the target on top.
$CXX $flags $sanitizers -fsanitize=fuzzer \
    "$root/tests/board/fuzz/${target}_fuzz.cpp" $board_sources $libs -o "$out/${target}_fuzz"

corpus="$out/corpus-$target"
findings="$out/findings-$target"
mkdir -p "$corpus" "$findings"
if [ -z "$(ls -A "$corpus")" ]; then
    case "$target" in
    layout)
        cp "$root"/data/Layouts/*.zvl "$corpus"/
        ;;
    saved_game | scores)
        $CXX $flags "$root/tests/board/fuzz/make_seeds.cpp" $(ls "$root"/src/base/*.cpp "$root"/src/board/*.cpp) \
            -lz -pthread -o "$out/make_seeds"
        seeds=$(mktemp -d)
        "$out/make_seeds" "$root/data/Layouts" "$seeds"
        if [ "$target" = saved_game ]; then cp "$seeds"/*.zvv "$corpus"/; else cp "$seeds"/*.zvc "$corpus"/; fi
        rm -rf "$seeds"
        ;;
    text)
        # The language files in each encoding the reader knows.
        for f in "$root"/data/Language/*.txt; do
            name=$(basename "$f" .txt)
            cp "$f" "$corpus/$name.utf8"
            for enc in UTF-16LE UTF-16BE UTF-32LE UTF-32BE; do
                { printf '\357\273\277'; cat "$f"; } | iconv -f UTF-8 -t "$enc" >"$corpus/$name.$enc"
            done
        done
        ;;
    settings)
        cp "$root"/tests/board/fuzz/settings_seeds/*.ini "$corpus"/
        ;;
    esac
fi

# One worker: the build machines are shared.
exec "$out/${target}_fuzz" "$corpus" -max_total_time="$seconds" -max_len="$max_len" \
    -artifact_prefix="$findings/" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
