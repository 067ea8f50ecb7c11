#!/usr/bin/python3
"""Renders a contact sheet of every tile set in data/Tilesets: the 43 faces
cut from the 9 x 5 grid, scaled with Lanczos the way the game scales them and
laid out in the grid order with a gap between faces, so that a tile set can be
judged at the size players see.

Writes docs/images/contact-<set>.png (faces 48 x 60) and
docs/images/contact-<set>-large.png (faces 96 x 120), and a strip of small
pictures of the backgrounds and side textures, docs/images/backgrounds.jpg.

Run: /usr/bin/python3 tools/make_contact_sheets.py
"""
import glob
import os

from PIL import Image

from tileface import grid_cell

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "images")
GAP = 4
PAPER = (70, 96, 70)


def sheet(src, fw, fh):
    cw, ch = src.width // 9, src.height // 5
    out = Image.new("RGB", (GAP + 9 * (fw + GAP), GAP + 5 * (fh + GAP)), PAPER)
    for i in range(43):
        col, row = grid_cell(i)
        face = src.crop((col * cw, row * ch, (col + 1) * cw, (row + 1) * ch))
        face = face.resize((fw, fh), Image.LANCZOS)
        out.paste(face, (GAP + col * (fw + GAP), GAP + row * (fh + GAP)))
    return out


def backgrounds_strip():
    names = sorted(glob.glob(os.path.join(ROOT, "data", "Backgrounds", "*.jpg")))
    textures = sorted(glob.glob(os.path.join(ROOT, "data", "Textures", "*.png")))
    tw, th = 480, 270
    rows = 1 + (len(names) - 1) // 3
    trows = 1 + (len(textures) - 1) // 3
    out = Image.new("RGB", (GAP + 3 * (tw + GAP), GAP + rows * (th + GAP) +
                            trows * (tw // 3 + GAP)), PAPER)
    for k, path in enumerate(names):
        img = Image.open(path).convert("RGB").resize((tw, th), Image.LANCZOS)
        out.paste(img, (GAP + (k % 3) * (tw + GAP), GAP + (k // 3) * (th + GAP)))
    y = GAP + rows * (th + GAP)
    for k, path in enumerate(textures):
        img = Image.open(path).convert("RGB").resize((tw, tw // 3), Image.LANCZOS)
        out.paste(img, (GAP + (k % 3) * (tw + GAP), y + (k // 3) * (tw // 3 + GAP)))
    dest = os.path.join(OUT, "backgrounds.jpg")
    out.save(dest, quality=85, optimize=True)
    print("wrote", os.path.relpath(dest, ROOT))


def main():
    os.makedirs(OUT, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(ROOT, "data", "Tilesets", "*.png"))):
        name = os.path.splitext(os.path.basename(path))[0]
        src = Image.open(path).convert("RGB")
        for suffix, fw, fh in (("", 48, 60), ("-large", 96, 120)):
            dest = os.path.join(OUT, "contact-%s%s.png" % (name, suffix))
            sheet(src, fw, fh).save(dest, optimize=True)
            print("wrote", os.path.relpath(dest, ROOT))
    backgrounds_strip()


if __name__ == "__main__":
    main()
