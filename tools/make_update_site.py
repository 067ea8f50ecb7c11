#!/usr/bin/python3
"""Builds the game's update site as a folder of static files.

  <out>/update/zorvek.php       the update reply (XML), listing every file
                                with its SHA-256
  <out>/files/<Folder>/<name>   the files it offers

The offered files are the add-ons in addons/ (Layouts, Tilesets,
Backgrounds, Textures, Sounds, Language), made by our own scripts:
  addons/Tilesets/Pips.png      tools/make_tileset_pips.py
  addons/Layouts/*.zvl          tools/make_layouts.py --addons
  addons/Backgrounds/*.jpg      tools/make_backgrounds.py --addons
With --rebuild those scripts run first (they need Debian's python3-pil).

Any static web server can serve the folder; the game asks for
/update/zorvek.php below the address in ZORVEK_UPDATE_URL, for example
  python3 -m http.server --bind 127.0.0.1 8000 --directory <out>
  ZORVEK_UPDATE_URL=http://127.0.0.1:8000/update/zorvek.php build/bin/zorvek2d

Usage: tools/make_update_site.py [--version 4.1d] [--site HOST] [--rebuild] OUT
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import urllib.parse
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ADDONS = os.path.join(ROOT, "addons")
# The data folders and the extensions the game reads from each.
IMAGES = (".bmp", ".jpg", ".png", ".gif", ".tga")
FOLDERS = {
    "Layouts": (".zvl",),
    "Tilesets": IMAGES,
    "Backgrounds": IMAGES,
    "Textures": IMAGES,
    "Sounds": (".wav", ".mid"),
    "Language": (".txt", ".zip"),
}
RIGHTS = "Zorvek developers"


def rebuild():
    python = "/usr/bin/python3"
    for command in ([python, "tools/make_tileset_pips.py"],
                    [python, "tools/make_layouts.py", "--addons"],
                    [python, "tools/make_backgrounds.py", "--addons"]):
        subprocess.run(command, cwd=ROOT, check=True)


def offered_files():
    """(folder, name) of every add-on, in a fixed order."""
    files = []
    for folder in sorted(FOLDERS):
        path = os.path.join(ADDONS, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            plain = not name.startswith(".") and os.path.isfile(os.path.join(path, name))
            if plain and name.lower().endswith(FOLDERS[folder]):
                files.append((folder, name))
    return files


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            digest.update(block)
    return digest.hexdigest()


def reply(entries, version, site):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<zorvek-update version=%s>" % quoteattr(version)]
    site_attr = "" if not site else " site=%s" % quoteattr(site)
    for folder, name, digest in entries:
        source = "files/%s/%s" % (urllib.parse.quote(folder), urllib.parse.quote(name))
        lines.append("  <file sha256=%s>" % quoteattr(digest))
        lines.append("    <from%s>%s</from>" % (site_attr, escape(source)))
        lines.append("    <to>%s</to>" % escape("%s/%s" % (folder, name)))
        lines.append("    <copyright>%s</copyright>" % escape(RIGHTS))
        lines.append("  </file>")
    lines.append("</zorvek-update>")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="folder to write the site into (replaced when this script made it)")
    parser.add_argument("--version", default="4.1d", help="the current game version the reply announces")
    parser.add_argument("--site", default="", help="host of the download site; default: the update server")
    parser.add_argument("--rebuild", action="store_true", help="make the add-ons again first")
    args = parser.parse_args()
    if args.rebuild:
        rebuild()
    files = offered_files()
    if not files:
        print("no add-ons found in", ADDONS, file=sys.stderr)
        return 1
    out = os.path.abspath(args.out)
    if os.path.isdir(out):
        # Only a folder this script made (or an empty one) is emptied.
        foreign = set(os.listdir(out)) - {"update", "files"}
        if foreign:
            print("%s holds other files (%s); not touching it" % (out, ", ".join(sorted(foreign))),
                  file=sys.stderr)
            return 1
        shutil.rmtree(out)
    entries = []
    for folder, name in files:
        target = os.path.join(out, "files", folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(ADDONS, folder, name), target)
        entries.append((folder, name, sha256(target)))
    os.makedirs(os.path.join(out, "update"), exist_ok=True)
    with open(os.path.join(out, "update", "zorvek.php"), "w", encoding="utf-8") as f:
        f.write(reply(entries, args.version, args.site))
    print("wrote %s with %d files" % (args.out, len(entries)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
