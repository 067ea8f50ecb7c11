#!/usr/bin/python3
"""Draws the traditional tile set, data/Tilesets/Classic.png: circles and
bamboo sticks drawn as shapes in their customary arrangements (a bird on
bamboo 1), characters as a Chinese numeral over 萬, the wind glyphs 東南西北,
the dragons 中 (red), 發 (green) and a blue frame for the white dragon,
seasons 春夏秋冬 in round windows and flowers 梅蘭菊竹 in arched windows,
each with a small drawn plant and a number 1-4 in the corner.

Face order and grid: see tileface.py. The glyphs use AR PL UKai (Debian
package fonts-arphic-ukai), needed only to run this script again; the
generated PNG is committed.

Run: /usr/bin/python3 tools/make_tileset_classic.py
"""
import math
import os

from PIL import Image, ImageDraw

import tileface as tf
from tileface import s, sw

KAI = "/usr/share/fonts/truetype/arphic/ukai.ttc"
FRAME = (128, 104, 72)
INK = (22, 24, 40)
BLUE = (28, 72, 158)
GREEN = (18, 118, 62)
RED = (192, 30, 34)
BROWN = (110, 66, 36)
PINK = (226, 96, 132)
GOLD = (226, 164, 24)


def kai(d, cx, cy, text, colour, max_w, max_h):
    stroke = max_h * 0.022
    f = tf.fit_font(KAI, text, max_w, max_h, stroke=stroke)
    tf.text_centre(d, cx, cy, text, f, colour, stroke=stroke)


# ---- circles --------------------------------------------------------------

def coin(d, cx, cy, r, colour):
    tf.circle(d, cx, cy, r, fill=colour)
    tf.circle(d, cx, cy, r * 0.80, fill=tf.IVORY)
    tf.circle(d, cx, cy, r * 0.64, fill=colour)
    # a ring of ivory notches makes the inner disc read as a carved rosette
    for k in range(8):
        a = k * math.pi / 4
        tf.circle(d, cx + r * 0.47 * math.cos(a), cy + r * 0.47 * math.sin(a), r * 0.075,
                  fill=tf.IVORY)
    tf.circle(d, cx, cy, r * 0.26, fill=tf.IVORY)
    tf.circle(d, cx, cy, r * 0.13, fill=colour)


def big_coin(d):
    cx, cy = 72, 96
    tf.circle(d, cx, cy, 50, fill=GREEN)
    tf.circle(d, cx, cy, 45, fill=tf.IVORY)
    for k in range(16):
        a = k * math.pi / 8
        tf.circle(d, cx + 38 * math.cos(a), cy + 38 * math.sin(a), 5.5,
                  fill=BLUE if k % 2 else GREEN)
    tf.circle(d, cx, cy, 30, fill=RED)
    tf.circle(d, cx, cy, 24, fill=tf.IVORY)
    tf.circle(d, cx, cy, 19, fill=RED)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        tf.circle(d, cx + 13 * math.cos(a), cy + 13 * math.sin(a), 2.2, fill=tf.IVORY)
    tf.circle(d, cx, cy, 6, fill=tf.IVORY)
    tf.circle(d, cx, cy, 3, fill=RED)


DOTS = {
    2: [(72, 56, 27, GREEN), (72, 136, 27, BLUE)],
    3: [(38, 44, 23, BLUE), (72, 96, 23, RED), (106, 148, 23, GREEN)],
    4: [(44, 58, 24, BLUE), (100, 58, 24, GREEN), (44, 134, 24, GREEN), (100, 134, 24, BLUE)],
    5: [(40, 46, 21, BLUE), (104, 46, 21, GREEN), (72, 96, 21, RED),
        (40, 146, 21, GREEN), (104, 146, 21, BLUE)],
    6: [(46, 40, 20, GREEN), (98, 40, 20, GREEN), (46, 100, 20, RED), (98, 100, 20, RED),
        (46, 150, 20, RED), (98, 150, 20, RED)],
    7: [(34, 34, 16, GREEN), (72, 52, 16, GREEN), (110, 70, 16, GREEN),
        (48, 112, 18, RED), (96, 112, 18, RED), (48, 154, 18, RED), (96, 154, 18, RED)],
    8: [(x, y, 17, BLUE) for y in (36, 77, 118, 159) for x in (48, 96)],
    9: [(x, y, 17, c) for y, c in ((44, BLUE), (96, RED), (148, GREEN)) for x in (36, 72, 108)],
}


def circles_face(n):
    img, d = tf.framed_face(FRAME)
    if n == 1:
        big_coin(d)
    else:
        for cx, cy, r, c in DOTS[n]:
            coin(d, cx, cy, r, c)
    return tf.finish(img)


# ---- bamboo ---------------------------------------------------------------

def stick(d, x0, y0, x1, y1, colour, width=15):
    """A bamboo stick from (x0, y0) to (x1, y1): a rounded culm with swollen
    nodes at both ends and in the middle and a light streak down one side."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    px, py = -uy, ux
    hw = width / 2
    light = tf.mix(colour, tf.IVORY, 0.55)
    dark = tf.mix(colour, (0, 0, 0), 0.35)
    tf.polygon_at(d, [(x0 + px * hw, y0 + py * hw), (x1 + px * hw, y1 + py * hw),
                      (x1 - px * hw, y1 - py * hw), (x0 - px * hw, y0 - py * hw)], fill=colour)
    tf.circle(d, x0, y0, hw, fill=colour)
    tf.circle(d, x1, y1, hw, fill=colour)
    # streak on the lit side
    a, b = 0.12, 0.88
    for t0, t1 in ((a, 0.44), (0.56, b)):
        d.line([s(x0 + dx * t0 + px * hw * 0.45), s(y0 + dy * t0 + py * hw * 0.45),
                s(x0 + dx * t1 + px * hw * 0.45), s(y0 + dy * t1 + py * hw * 0.45)],
               fill=light, width=sw(width * 0.16))
    for t in (0.0, 0.5, 1.0):
        cx, cy = x0 + dx * t, y0 + dy * t
        nw = hw * 1.25
        tf.polygon_at(d, [(cx + px * nw + ux * 2, cy + py * nw + uy * 2),
                          (cx - px * nw + ux * 2, cy - py * nw + uy * 2),
                          (cx - px * nw - ux * 2, cy - py * nw - uy * 2),
                          (cx + px * nw - ux * 2, cy + py * nw - uy * 2)], fill=dark)


def vstick(d, cx, cy, colour, length=62, width=15):
    stick(d, cx, cy - length / 2, cx, cy + length / 2, colour, width)


def bird(d):
    """Bamboo 1: a bird with a fanned tail perched on a short stick."""
    stick(d, 30, 150, 114, 150, BROWN, 8)
    # tail feathers fan from the rump down to the left
    for k, ang in enumerate([1.75, 2.05, 2.35, 2.65]):
        bx, by = 62, 112
        tip = (bx + 56 * math.cos(ang), by + 56 * math.sin(ang))
        tf.leaf(d, bx, by, ang, 56, 13, GREEN if k % 2 else BLUE)
        tf.circle(d, tip[0] - 8 * math.cos(ang), tip[1] - 8 * math.sin(ang), 4.5, fill=RED)
        tf.circle(d, tip[0] - 8 * math.cos(ang), tip[1] - 8 * math.sin(ang), 2, fill=GOLD)
    # body, breast and wing
    tf.leaf(d, 52, 118, -0.75, 62, 40, GREEN)
    tf.leaf(d, 60, 110, -0.5, 46, 20, RED)
    tf.leaf(d, 58, 104, -0.2, 50, 16, BLUE)
    # neck and head
    tf.circle(d, 96, 66, 14, fill=GREEN)
    tf.circle(d, 100, 62, 3.5, fill=tf.IVORY)
    tf.circle(d, 100.5, 62, 1.8, fill=INK)
    tf.polygon_at(d, [(108, 60), (122, 66), (108, 70)], fill=GOLD)
    for k in range(3):
        tf.leaf(d, 92 - 3 * k, 54, -1.9 + 0.3 * k, 14, 4, RED)
    # legs
    for lx in (74, 84):
        d.line([s(lx), s(128), s(lx + 2), s(146)], fill=RED, width=sw(2.5))


BAMBOO = {
    2: [(72, 56, BLUE), (72, 136, GREEN)],
    3: [(72, 56, BLUE), (46, 136, GREEN), (98, 136, GREEN)],
    4: [(46, 56, BLUE), (98, 56, GREEN), (46, 136, GREEN), (98, 136, BLUE)],
    5: [(38, 56, GREEN), (106, 56, BLUE), (72, 96, RED), (38, 136, BLUE), (106, 136, GREEN)],
    6: [(x, y, c) for y, c in ((56, GREEN), (136, BLUE)) for x in (36, 72, 108)],
    9: [(x, y, c) for y in (40, 96, 152) for x, c in ((36, GREEN), (72, RED), (108, BLUE))],
}


def bamboo_face(n):
    img, d = tf.framed_face(FRAME)
    if n == 1:
        bird(d)
    elif n == 7:
        vstick(d, 72, 40, RED, 44, 17)
        for y in (96, 152):
            for x, c in ((36, GREEN), (72, BLUE), (108, GREEN)):
                vstick(d, x, y, c, 44, 17)
    elif n == 8:
        # an M over a W
        for (xa, xb), c in (((28, 48), GREEN), ((56, 40), GREEN), ((88, 104), GREEN),
                            ((116, 96), GREEN)):
            stick(d, xa, 28, xb, 82, c if xa < 72 else BLUE, 14)
        for (xa, xb), c in (((28, 48), GREEN), ((56, 40), GREEN), ((88, 104), GREEN),
                            ((116, 96), GREEN)):
            stick(d, xb, 110, xa, 164, c if xa < 72 else BLUE, 14)
    else:
        length, width = (44, 17) if n == 9 else (62, 20)
        for x, y, c in BAMBOO[n]:
            vstick(d, x, y, c, length, width)
    return tf.finish(img)


# ---- characters, winds, dragons -----------------------------------------

NUMERALS = "一二三四五六七八九"


def characters_face(n):
    img, d = tf.framed_face(FRAME)
    kai(d, 72, 58, NUMERALS[n - 1], INK, 84, 58 if n > 3 else 44)
    kai(d, 72, 134, "萬", RED, 96, 78)
    return tf.finish(img)


def glyph_face(text, colour):
    img, d = tf.framed_face(FRAME)
    kai(d, 72, 96, text, colour, 108, 136)
    return tf.finish(img)


def white_dragon():
    img, d = tf.framed_face(FRAME)
    d.rectangle([s(30), s(32), s(114), s(162)], outline=BLUE, width=sw(8))
    d.rectangle([s(42), s(44), s(102), s(150)], outline=BLUE, width=sw(2.5))
    for x, y in ((30, 32), (114, 32), (30, 162), (114, 162)):
        d.rectangle([s(x - 6), s(y - 6), s(x + 6), s(y + 6)], fill=BLUE)
    return tf.finish(img)


# ---- seasons and flowers --------------------------------------------------

def blossom(d, cx, cy, r, colour, centre=GOLD):
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        tf.circle(d, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.5,
                  fill=colour)
    tf.circle(d, cx, cy, r * 0.28, fill=centre)


def branch(d, pts, colour, width):
    d.line([(s(x), s(y)) for x, y in pts], fill=colour, width=sw(width), joint="curve")


def plant_spring(d, cx, cy):
    branch(d, [(cx - 40, cy + 34), (cx - 12, cy + 8), (cx + 8, cy - 4), (cx + 40, cy - 30)],
           BROWN, 5)
    branch(d, [(cx - 12, cy + 8), (cx - 16, cy - 22)], BROWN, 3)
    branch(d, [(cx + 8, cy - 4), (cx + 30, cy + 12)], BROWN, 3)
    for x, y, r in ((cx - 16, cy - 26, 12), (cx + 40, cy - 30, 11), (cx + 30, cy + 14, 10),
                    (cx - 30, cy + 18, 9), (cx + 8, cy - 14, 8)):
        blossom(d, x, y, r, PINK)


def plant_summer(d, cx, cy):
    # lotus on water
    d.line([s(cx - 44), s(cy + 30), s(cx + 44), s(cy + 30)], fill=BLUE, width=sw(2))
    d.line([s(cx - 36), s(cy + 38), s(cx + 36), s(cy + 38)], fill=BLUE, width=sw(2))
    d.ellipse([s(cx + 4), s(cy + 16), s(cx + 44), s(cy + 30)], fill=GREEN)
    d.line([s(cx - 8), s(cy + 30), s(cx - 8), s(cy + 2)], fill=GREEN, width=sw(3))
    for ang, ln, c in ((-math.pi / 2, 34, PINK), (-2.2, 30, PINK), (-0.94, 30, PINK),
                       (-2.75, 24, RED), (-0.39, 24, RED)):
        tf.leaf(d, cx - 8, cy + 4, ang, ln, 14, c)
    tf.circle(d, cx - 8, cy - 6, 4, fill=GOLD)


def plant_autumn(d, cx, cy):
    branch(d, [(cx - 42, cy - 30), (cx - 6, cy - 6), (cx + 40, cy + 30)], BROWN, 4)
    for x, y, c in ((cx - 22, cy - 30, RED), (cx + 6, cy - 22, GOLD), (cx - 16, cy + 8, GOLD),
                    (cx + 28, cy + 6, RED), (cx + 14, cy + 32, (214, 92, 20))):
        for k in range(5):
            a = -math.pi / 2 + (k - 2) * 0.62
            tf.leaf(d, x, y, a, 16 if k in (1, 2, 3) else 11, 7, c)


def plant_winter(d, cx, cy):
    # a pine with snow on its tiers
    d.rectangle([s(cx - 3), s(cy + 20), s(cx + 3), s(cy + 40)], fill=BROWN)
    for k, (w2, y) in enumerate(((38, cy + 24), (30, cy + 4), (22, cy - 16), (14, cy - 34))):
        tf.polygon_at(d, [(cx - w2, y), (cx + w2, y), (cx, y - 26)], fill=GREEN)
        tf.polygon_at(d, [(cx - w2 * 0.5, y - 13), (cx + w2 * 0.5, y - 13), (cx, y - 26)],
                      fill=(240, 244, 250))
        d.line([s(cx - w2 * 0.5), s(y - 13), s(cx + w2 * 0.5), s(y - 13)], fill=BLUE,
               width=sw(1.2))
    for x, y in ((cx - 40, cy - 30), (cx + 38, cy - 36), (cx + 42, cy + 6), (cx - 44, cy + 2)):
        tf.circle(d, x, y, 2.5, fill=BLUE)


def plant_plum(d, cx, cy):
    branch(d, [(cx - 44, cy + 36), (cx - 14, cy), (cx - 4, cy - 34)], INK, 5)
    branch(d, [(cx - 14, cy), (cx + 30, cy - 14), (cx + 42, cy - 34)], INK, 3.5)
    for x, y, r in ((cx - 4, cy - 36, 11), (cx + 42, cy - 34, 10), (cx + 22, cy - 10, 11),
                    (cx - 28, cy + 16, 9), (cx + 2, cy - 6, 7)):
        blossom(d, x, y, r, RED, centre=GOLD)


def plant_orchid(d, cx, cy):
    base = (cx - 4, cy + 40)
    for ang, ln in ((-2.4, 58), (-1.9, 70), (-1.35, 60), (-0.9, 50), (-2.8, 40)):
        tf.leaf(d, base[0], base[1], ang, ln, 6, GREEN)
    for x, y in ((cx + 22, cy - 20), (cx + 34, cy - 4), (cx + 16, cy - 36)):
        for k in range(3):
            a = k * 2 * math.pi / 3 - math.pi / 2
            tf.leaf(d, x, y, a, 11, 7, (136, 60, 168))
        tf.circle(d, x, y, 2.5, fill=GOLD)
    branch(d, [(cx + 2, cy + 34), (cx + 18, cy), (cx + 22, cy - 20)], GREEN, 2)


def plant_mum(d, cx, cy):
    d.line([s(cx), s(cy + 40), s(cx), s(cy - 8)], fill=GREEN, width=sw(3))
    tf.leaf(d, cx, cy + 22, -0.5, 26, 11, GREEN)
    tf.leaf(d, cx, cy + 10, math.pi + 0.5, 24, 10, GREEN)
    for k in range(22):
        a = k * 2 * math.pi / 22
        tf.leaf(d, cx + 5 * math.cos(a), cy - 14 + 5 * math.sin(a), a, 24, 5.5, GOLD)
    for k in range(14):
        a = k * 2 * math.pi / 14 + 0.2
        tf.leaf(d, cx, cy - 14, a, 15, 4.5, (236, 132, 20))
    tf.circle(d, cx, cy - 14, 5, fill=(200, 96, 10))


def plant_bamboo(d, cx, cy):
    for x, top, w in ((cx - 14, cy - 44, 7), (cx + 12, cy - 30, 6)):
        stick(d, x, cy + 42, x, top, GREEN, w)
    for x, y, a in ((cx - 14, cy - 20, -0.5), (cx - 14, cy - 20, -0.15), (cx - 14, cy - 20, 0.25),
                    (cx + 12, cy + 2, math.pi + 0.4), (cx + 12, cy + 2, math.pi + 0.05),
                    (cx + 12, cy - 18, -0.35), (cx - 14, cy + 10, math.pi + 0.3)):
        tf.leaf(d, x, y, a, 30, 8, (30, 100, 48))


def family_face(n, glyph, colour, window, plant):
    img, d = tf.framed_face(FRAME)
    f = tf.fit_font(tf.SERIF_BOLD, "4", 22, 26)
    tf.text_centre(d, 30, 32, str(n), f, colour)
    kai(d, 108, 32, glyph, INK, 34, 34)
    cx, cy = 72, 114
    if window == "round":
        tf.circle(d, cx, cy, 54, outline=colour, width=2.5)
    else:
        d.rounded_rectangle([s(cx - 52), s(cy - 56), s(cx + 52), s(cy + 58)], radius=sw(26),
                            outline=colour, width=sw(2.5))
    layer = Image.new("RGBA", (tf.W, tf.H), (0, 0, 0, 0))
    plant(ImageDraw.Draw(layer), cx, cy)
    img.paste(layer, (0, 0), layer)
    return tf.finish(img)


def build():
    faces = [circles_face(n) for n in range(1, 10)]
    faces += [bamboo_face(n) for n in range(1, 10)]
    faces += [characters_face(n) for n in range(1, 10)]
    for n, (g, p) in enumerate(zip("春夏秋冬", (plant_spring, plant_summer, plant_autumn,
                                             plant_winter)), 1):
        faces.append(family_face(n, g, RED, "round", p))
    faces += [glyph_face(g, INK) for g in "東南西北"]
    for n, (g, p) in enumerate(zip("梅蘭菊竹", (plant_plum, plant_orchid, plant_mum,
                                             plant_bamboo)), 1):
        faces.append(family_face(n, g, BLUE, "arch", p))
    faces.append(glyph_face("中", RED))
    faces.append(glyph_face("發", GREEN))
    faces.append(white_dragon())
    faces.append(tf.finish(tf.blank_face()))
    tf.assemble(faces, os.path.join(tf.TILESETS, "Classic.png"))


if __name__ == "__main__":
    build()
