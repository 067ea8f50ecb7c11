#!/usr/bin/python3
"""Draws the tile set Pips, offered by the update site (not shipped in
data/): addons/Tilesets/Pips.png. The suits are counted like dice and
playing cards: 1 to 9 pips of one shape (navy rings, green squares, red
triangles) in the classic arrangements, with a small numeral in the corner.
Winds are a serif letter in a diamond, dragons three emblems (rings, a
hexagon, a double frame), seasons a sun with 1-4 rays groups and flowers
blossoms of 3-6 petals, each family in its own tint with a roman numeral.

Face order and grid: see tileface.py. Fonts: DejaVu Sans Bold and DejaVu
Serif Bold (Debian package fonts-dejavu-core).

Run: /usr/bin/python3 tools/make_tileset_pips.py [output.png]
"""
import math
import os
import sys

from PIL import ImageDraw

import tileface as tf
from tileface import s, sw

FRAME = (120, 128, 150)
SUITS = [(28, 52, 120), (22, 120, 70), (190, 36, 40)]
INK = (40, 40, 54)
SEASON = (214, 110, 20)
FLOWER = (170, 50, 130)
ROMAN = ["I", "II", "III", "IV"]

# Pip centres in a 3 x 5 lattice (columns 0-2, rows 0-4), dice and card
# style, for 1 to 9 pips.
PATTERNS = {
    1: [(1, 2)],
    2: [(1, 0), (1, 4)],
    3: [(1, 0), (1, 2), (1, 4)],
    4: [(0, 0), (2, 0), (0, 4), (2, 4)],
    5: [(0, 0), (2, 0), (1, 2), (0, 4), (2, 4)],
    6: [(0, 0), (2, 0), (0, 2), (2, 2), (0, 4), (2, 4)],
    7: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2), (0, 4), (2, 4)],
    8: [(0, 0), (2, 0), (0, 1.33), (2, 1.33), (0, 2.67), (2, 2.67), (0, 4), (2, 4)],
    9: [(c, r) for r in (0, 2, 4) for c in (0, 1, 2)],
}


def pip(d, suit, cx, cy, r):
    c = SUITS[suit]
    if suit == 0:
        tf.circle(d, cx, cy, r, outline=c, width=r * 0.38)
        tf.circle(d, cx, cy, r * 0.3, fill=c)
    elif suit == 1:
        d.rounded_rectangle([s(cx - r * 0.85), s(cy - r * 0.85), s(cx + r * 0.85), s(cy + r * 0.85)],
                            radius=sw(r * 0.2), fill=c)
    else:
        tf.polygon_at(d, [(cx, cy - r), (cx + r * 0.95, cy + r * 0.7), (cx - r * 0.95, cy + r * 0.7)], fill=c)


def suit_face(suit, n):
    img, d = tf.framed_face(FRAME)
    small = tf.fit_font(tf.SANS_BOLD, "8", 16, 18)
    tf.text_centre(d, 24, 26, str(n), small, SUITS[suit])
    r = {1: 30, 2: 17, 3: 17, 9: 12}.get(n, 14)
    for col, row in PATTERNS[n]:
        pip(d, suit, 44 + col * 28, 44 + row * 26, r)
    return tf.finish(img)


def wind_face(k):
    img, d = tf.framed_face(FRAME)
    tf.polygon_at(d, [(72, 30), (124, 96), (72, 162), (20, 96)], outline=INK)
    d.polygon([(s(72), s(34)), (s(120), s(96)), (s(72), s(158)), (s(24), s(96))], outline=INK, width=sw(3))
    letter = tf.fit_font(tf.SERIF_BOLD, "W", 56, 56)
    tf.text_centre(d, 72, 96, "ESWN"[k], letter, INK)
    return tf.finish(img)


def dragon_face(k):
    img, d = tf.framed_face(FRAME)
    if k == 0:
        for r, w in ((48, 7), (32, 6), (16, 0)):
            tf.circle(d, 72, 96, r, outline=(200, 30, 40) if w else None, width=w,
                      fill=None if w else (200, 30, 40))
    elif k == 1:
        hexagon = [(72 + 50 * math.cos(a), 96 + 50 * math.sin(a))
                   for a in (math.pi / 6 + i * math.pi / 3 for i in range(6))]
        tf.polygon_at(d, hexagon, fill=(24, 130, 70))
        inner = [(72 + 26 * math.cos(a), 96 + 26 * math.sin(a))
                 for a in (math.pi / 6 + i * math.pi / 3 for i in range(6))]
        tf.polygon_at(d, inner, fill=tf.IVORY)
    else:
        d.rectangle([s(26), s(44), s(118), s(148)], outline=(40, 70, 170), width=sw(7))
        d.rectangle([s(42), s(60), s(102), s(132)], outline=(40, 70, 170), width=sw(3))
    return tf.finish(img)


def family_face(colour, n, draw):
    img = tf.blank_face()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([s(8), s(8), s(136), s(184)], radius=sw(10), fill=tf.mix(tf.IVORY, colour, 0.12),
                        outline=colour, width=sw(3))
    numeral = tf.fit_font(tf.SERIF_BOLD, "III", 60, 34)
    tf.text_centre(d, 72, 40, ROMAN[n - 1], numeral, colour)
    draw(d, 72, 118, n, colour)
    return tf.finish(img)


def sun(d, cx, cy, n, c):
    tf.circle(d, cx, cy, 20, fill=c)
    rays = 4 * n + 4
    for i in range(rays):
        a = i * 2 * math.pi / rays
        d.line([s(cx + 28 * math.cos(a)), s(cy + 28 * math.sin(a)),
                s(cx + 44 * math.cos(a)), s(cy + 44 * math.sin(a))], fill=c, width=sw(4))


def blossom(d, cx, cy, n, c):
    petals = n + 2
    for i in range(petals):
        a = -math.pi / 2 + i * 2 * math.pi / petals
        tf.circle(d, cx + 24 * math.cos(a), cy + 24 * math.sin(a), 17, fill=c)
    tf.circle(d, cx, cy, 12, fill=(240, 200, 60))


def build(path):
    faces = [suit_face(suit, n) for suit in range(3) for n in range(1, 10)]
    faces += [family_face(SEASON, n, sun) for n in range(1, 5)]
    faces += [wind_face(k) for k in range(4)]
    faces += [family_face(FLOWER, n, blossom) for n in range(1, 5)]
    faces += [dragon_face(k) for k in range(3)]
    faces.append(tf.finish(tf.blank_face()))
    tf.assemble(faces, path)


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(tf.ROOT, "addons", "Tilesets", "Pips.png"))
