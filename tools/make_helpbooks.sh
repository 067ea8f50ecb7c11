#!/bin/sh
# Builds the help books data/Language/<Language>.zip from the pages in
# help/<Language>/ (book.hhp, contents, index and HTML pages at the root of
# the archive). Pictures shared by all books live in help/images/ and go into
# images/ of every book. A page paragraph marked <!--picture--> whose picture
# does not exist yet is left out, so the books stay clean until screenshots
# are added.
#
# Run: tools/make_helpbooks.sh          (needs zip)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/help"
out="$root/data/Language"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT INT TERM

command -v zip >/dev/null || { echo "make_helpbooks: zip is not installed" >&2; exit 1; }

status=0
for book in "$src"/*/; do
    book=${book%/}
    lang=$(basename "$book")
    [ -f "$book/book.hhp" ] || continue
    dir="$stage/$lang"
    mkdir -p "$dir"
    cp "$book"/book.hhp "$book"/*.hhc "$book"/*.hhk "$book"/*.html "$dir"/

    if ls "$src"/images/*.png >/dev/null 2>&1; then
        mkdir -p "$dir/images"
        cp "$src"/images/*.png "$dir/images/"
    fi

    # Leave out pictures that have not been made yet.
    for page in "$dir"/*.html; do
        for pic in $(sed -n 's/.*<!--picture-->.*src="\([^"]*\)".*/\1/p' "$page"); do
            if [ ! -f "$dir/$pic" ]; then
                grep -vF "src=\"$pic\"" "$page" > "$page.tmp" || true
                mv "$page.tmp" "$page"
            fi
        done
    done

    # Every page named by the book, its contents and its index must exist.
    missing=$( {
        sed -n '/^\[FILES\]/,/^\[/p' "$dir/book.hhp" | grep -v '^\[' | tr -d '\r' | grep -v '^$' || true
        grep -ho 'name="Local" value="[^"#]*' "$dir"/*.hhc "$dir"/*.hhk | sed 's/.*value="//' || true
        grep -ho 'href="[^"#:]*' "$dir"/*.html | sed 's/href="//' || true
    } | sort -u | while read -r f; do [ -f "$dir/$f" ] || echo "$f"; done )
    if [ -n "$missing" ]; then
        echo "make_helpbooks: $lang refers to missing files:" $missing >&2
        status=1
        continue
    fi

    # Fixed dates keep the archives the same from one run to the next.
    find "$dir" -exec touch -d '2024-01-01 00:00:00' {} +
    (cd "$dir" && LC_ALL=C zip -X -q -r -D "$stage/$lang.zip" book.hhp $(ls *.hhc *.hhk *.html | LC_ALL=C sort) $( [ -d images ] && echo images ))
    mv "$stage/$lang.zip" "$out/$lang.zip"
    echo "$out/$lang.zip"
done
exit $status
