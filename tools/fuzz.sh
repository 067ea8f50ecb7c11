#!/bin/sh
# Builds one fuzz target for the board's file readers with clang's libFuzzer
# (plus AddressSanitizer and UBSan) and runs it for the given time.
# Usage: tools/fuzz.sh layout|saved_game|scores <seconds>
# Builds in build-fuzz/; the corpus grows in build-fuzz/corpus-<target>/ and
# crashing inputs land in build-fuzz/findings-<target>/.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 layout|saved_game|scores <seconds>" >&2
    exit 2
fi
target=$1
seconds=$2
case "$target" in
layout) max_len=4096 ;;
saved_game) max_len=24000 ;;
scores) max_len=4096 ;;
*) echo "unknown target: $target" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build-fuzz"
mkdir -p "$out"
CXX=${CXX:-clang++}
flags="-std=c++17 -O1 -g -fno-omit-frame-pointer -I$root/src -I$root/tests/board/fuzz"
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
board_sources=$(ls "$root"/src/board/*.cpp)

# The board library once per sanitizer set, then the target on top.
$CXX $flags $sanitizers -fsanitize=fuzzer \
    "$root/tests/board/fuzz/${target}_fuzz.cpp" $board_sources -o "$out/${target}_fuzz"

corpus="$out/corpus-$target"
findings="$out/findings-$target"
mkdir -p "$corpus" "$findings"
if [ -z "$(ls -A "$corpus")" ]; then
    case "$target" in
    layout)
        cp "$root"/data/Layouts/*.zvl "$corpus"/
        ;;
    saved_game | scores)
        $CXX $flags "$root/tests/board/fuzz/make_seeds.cpp" $board_sources -o "$out/make_seeds"
        seeds=$(mktemp -d)
        "$out/make_seeds" "$root/data/Layouts" "$seeds"
        if [ "$target" = saved_game ]; then cp "$seeds"/*.zvv "$corpus"/; else cp "$seeds"/*.zvc "$corpus"/; fi
        rm -rf "$seeds"
        ;;
    esac
fi

# One worker: the build machines are shared.
exec "$out/${target}_fuzz" "$corpus" -max_total_time="$seconds" -max_len="$max_len" \
    -artifact_prefix="$findings/" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
