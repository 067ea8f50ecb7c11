#!/usr/bin/python3
"""Draws the default tile set, data/Tilesets/Numbers.png: faces meant to be
read at a glance at small sizes. Every suit has its own colour, a big numeral
and a simple symbol (circle, bamboo stick, diamond); winds are E S W N with a
compass arrow; the dragons are a red disc, a green triangle and a blue frame;
seasons (orange) and flowers (purple) are families with a tinted field, a
double frame, a numeral 1-4 and a small drawing.

Face order and grid: see tileface.py. Fonts: DejaVu Sans Bold (Debian package
fonts-dejavu-core).

Run: /usr/bin/python3 tools/make_tileset_numbers.py
"""
import math
import os

from PIL import Image, ImageDraw

import tileface as tf
from tileface import s, sw

INK = (34, 34, 46)
FRAME = (150, 128, 96)
SUIT_COLOURS = [(24, 88, 196), (18, 128, 58), (200, 22, 44)]
SEASON = (222, 120, 0)
FLOWER = (148, 44, 170)
RED = (206, 28, 36)
GREEN = (20, 140, 60)
BLUE = (30, 80, 190)

NUM_CY = 70          # centre of a big numeral or letter
SYM_CY = 146         # centre of the symbol below it


def numeral(d, text, colour, cy=NUM_CY, box=(100, 86)):
    f = tf.fit_font(tf.SANS_BOLD, "8", box[0], box[1])
    tf.text_centre(d, 72, cy, text, f, colour)


def symbol_circle(d, cx, cy, colour, r=25):
    tf.circle(d, cx, cy, r, outline=colour, width=6)
    tf.circle(d, cx, cy, r * 0.42, fill=colour)


def symbol_bamboo(d, cx, cy, colour, h=56):
    w = 15
    top, bottom = cy - h / 2, cy + h / 2
    d.rounded_rectangle([s(cx - w / 2), s(top), s(cx + w / 2), s(bottom)],
                        radius=sw(5), fill=colour)
    light = tf.mix(colour, tf.IVORY, 0.6)
    for y in (top + h / 3, top + 2 * h / 3):
        d.line([s(cx - w / 2 + 3), s(y), s(cx + w / 2 - 3), s(y)], fill=light, width=sw(2.5))
    # leaves on either side, so the stick reads as a plant
    tf.leaf(d, cx + w / 2 - 1, top + h / 3, -0.75, 24, 9, colour)
    tf.leaf(d, cx - w / 2 + 1, top + 2 * h / 3, math.pi + 0.75, 22, 8, colour)


def symbol_diamond(d, cx, cy, colour, r=28):
    tf.polygon_at(d, [(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)],
                  fill=colour)
    k = 0.42
    tf.polygon_at(d, [(cx, cy - r * k), (cx + r * 0.8 * k, cy), (cx, cy + r * k),
                      (cx - r * 0.8 * k, cy)], fill=tf.IVORY)


SYMBOLS = [symbol_circle, symbol_bamboo, symbol_diamond]


def suit_face(suit, n):
    img, d = tf.framed_face(FRAME)
    colour = SUIT_COLOURS[suit]
    numeral(d, str(n), colour)
    SYMBOLS[suit](d, 72, SYM_CY, colour)
    return tf.finish(img)


def arrow(d, cx, cy, angle, length, colour):
    """A compass needle pointing at angle (0 = east, measured clockwise)."""
    dx, dy = math.cos(angle), math.sin(angle)
    px, py = -dy, dx
    tip = (cx + dx * length / 2, cy + dy * length / 2)
    tail = (cx - dx * length / 2, cy - dy * length / 2)
    head = 13
    base = (tip[0] - dx * head, tip[1] - dy * head)
    d.line([s(tail[0]), s(tail[1]), s(base[0]), s(base[1])], fill=colour, width=sw(5))
    tf.polygon_at(d, [tip, (base[0] + px * 9, base[1] + py * 9),
                      (base[0] - px * 9, base[1] - py * 9)], fill=colour)


def wind_face(k):
    img, d = tf.framed_face(FRAME)
    numeral(d, "ESWN"[k], INK)
    tf.circle(d, 72, SYM_CY, 24, outline=tf.mix(INK, tf.IVORY, 0.55), width=2.2)
    arrow(d, 72, SYM_CY, [0, math.pi / 2, math.pi, -math.pi / 2][k], 40, INK)
    return tf.finish(img)


def dragon_face(k):
    img, d = tf.framed_face(FRAME)
    small = tf.fit_font(tf.SANS_BOLD, "GREEN", 84, 15)
    if k == 0:
        tf.circle(d, 72, 84, 40, fill=RED)
        tf.circle(d, 72, 84, 27, outline=tf.IVORY, width=5)
        tf.circle(d, 72, 84, 11, fill=tf.IVORY)
        tf.text_centre(d, 72, 158, "RED", small, RED)
    elif k == 1:
        tf.polygon_at(d, [(72, 36), (118, 122), (26, 122)], fill=GREEN)
        tf.polygon_at(d, [(72, 66), (96, 110), (48, 110)], fill=tf.IVORY)
        tf.polygon_at(d, [(72, 84), (84, 104), (60, 104)], fill=GREEN)
        tf.text_centre(d, 72, 158, "GREEN", small, GREEN)
    else:
        d.rectangle([s(32), s(40), s(112), s(128)], outline=BLUE, width=sw(7))
        d.rectangle([s(44), s(52), s(100), s(116)], outline=BLUE, width=sw(3))
        tf.text_centre(d, 72, 158, "WHITE", small, BLUE)
    return tf.finish(img)


def family_face(colour, n, draw_icon):
    img = tf.blank_face()
    d = ImageDraw.Draw(img)
    field = tf.mix(tf.IVORY, colour, 0.13)
    d.rounded_rectangle([s(8), s(8), s(136), s(184)], radius=sw(10), fill=field,
                        outline=colour, width=sw(3))
    d.rounded_rectangle([s(14), s(14), s(130), s(178)], radius=sw(7), outline=colour,
                        width=sw(1.5))
    numeral(d, str(n), colour, cy=66, box=(84, 74))
    # the drawings are made at a modest size and enlarged about their centre
    k = 1.3
    layer = Image.new("RGBA", (tf.W, tf.H), (0, 0, 0, 0))
    draw_icon(ImageDraw.Draw(layer), 72, 144, colour)
    big = layer.resize((int(tf.W * k), int(tf.H * k)), Image.LANCZOS)
    img.paste(big, (int(s(72) - s(72) * k), int(s(144) - s(144) * k)), big)
    return tf.finish(img)


# Seasons: sprout, sun, leaf, snowflake.
def icon_sprout(d, cx, cy, c):
    d.line([s(cx), s(cy + 22), s(cx), s(cy - 6)], fill=c, width=sw(4))
    for sign in (-1, 1):
        tf.polygon_at(d, [(cx, cy - 2), (cx + sign * 12, cy - 18), (cx + sign * 26, cy - 16),
                          (cx + sign * 18, cy - 4)], fill=c)
    d.line([s(cx - 20), s(cy + 22), s(cx + 20), s(cy + 22)], fill=c, width=sw(4))


def icon_sun(d, cx, cy, c):
    tf.circle(d, cx, cy, 12, fill=c)
    for k in range(8):
        a = k * math.pi / 4
        d.line([s(cx + 17 * math.cos(a)), s(cy + 17 * math.sin(a)),
                s(cx + 26 * math.cos(a)), s(cy + 26 * math.sin(a))], fill=c, width=sw(4))


def icon_leaf(d, cx, cy, c):
    pts = []
    for k in range(40):
        t = k / 39 * math.pi
        pts.append((cx - 24 * math.cos(t) * 0.9 + 6, cy - 20 * math.sin(t) * 0.75 + 4))
    for k in range(40):
        t = k / 39 * math.pi
        pts.append((cx + 24 * math.cos(t) * 0.9 + 6, cy + 20 * math.sin(t) * 0.35 + 4))
    # lean the leaf: rotate about the centre
    a = -0.6
    rot = [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
            cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in pts]
    tf.polygon_at(d, rot, fill=c)
    d.line([s(cx - 20), s(cy + 20), s(cx + 14), s(cy - 12)], fill=tf.IVORY, width=sw(2))
    d.line([s(cx - 26), s(cy + 26), s(cx - 16), s(cy + 16)], fill=c, width=sw(3))


def icon_snow(d, cx, cy, c):
    for k in range(3):
        a = k * math.pi / 3 + math.pi / 2
        dx, dy = math.cos(a), math.sin(a)
        d.line([s(cx - 25 * dx), s(cy - 25 * dy), s(cx + 25 * dx), s(cy + 25 * dy)],
               fill=c, width=sw(3.5))
        for sign in (-1, 1):
            bx, by = cx + sign * 15 * dx, cy + sign * 15 * dy
            for side in (-1, 1):
                b = a + side * math.pi / 4 + (math.pi if sign < 0 else 0)
                d.line([s(bx), s(by), s(bx + 8 * math.cos(b)), s(by + 8 * math.sin(b))],
                       fill=c, width=sw(3))


# Flowers: blossom (five petals), orchid (three), chrysanthemum (many), tulip.
def petals(d, cx, cy, c, n, dist, rx, ry, rot=0.0):
    for k in range(n):
        a = rot + k * 2 * math.pi / n - math.pi / 2
        pts = []
        for j in range(24):
            t = j / 24 * 2 * math.pi
            x, y = rx * math.cos(t), ry * math.sin(t)
            # petal's long axis points away from the centre
            pts.append((cx + (dist + y) * math.cos(a) - x * math.sin(a),
                        cy + (dist + y) * math.sin(a) + x * math.cos(a)))
        tf.polygon_at(d, pts, fill=c)


def icon_blossom(d, cx, cy, c):
    petals(d, cx, cy, c, 5, 13, 10, 12)
    tf.circle(d, cx, cy, 6, fill=tf.IVORY)
    tf.circle(d, cx, cy, 3, fill=c)


def icon_orchid(d, cx, cy, c):
    petals(d, cx, cy - 2, c, 3, 14, 7, 14)
    petals(d, cx, cy - 2, c, 3, 10, 5, 10, rot=math.pi / 3)
    tf.circle(d, cx, cy - 2, 4, fill=tf.IVORY)
    d.line([s(cx), s(cy + 10), s(cx - 6), s(cy + 28)], fill=c, width=sw(3))


def icon_mum(d, cx, cy, c):
    petals(d, cx, cy, c, 16, 14, 3, 11)
    tf.circle(d, cx, cy, 9, fill=c)
    tf.circle(d, cx, cy, 9, outline=tf.IVORY, width=1.5)


def icon_tulip(d, cx, cy, c):
    d.line([s(cx), s(cy), s(cx), s(cy + 28)], fill=c, width=sw(3.5))
    tf.polygon_at(d, [(cx, cy + 22), (cx + 16, cy + 8), (cx + 4, cy + 26)], fill=c)
    pts = [(cx - 15, cy - 24), (cx - 7, cy - 12), (cx, cy - 26), (cx + 7, cy - 12),
           (cx + 15, cy - 24), (cx + 15, cy - 6)]
    for j in range(13):
        t = j / 12 * math.pi
        pts.append((cx + 15 * math.cos(t), cy - 6 + 10 * math.sin(t)))
    tf.polygon_at(d, pts, fill=c)


def build():
    faces = []
    for suit in range(3):
        for n in range(1, 10):
            faces.append(suit_face(suit, n))
    for n, icon in enumerate([icon_sprout, icon_sun, icon_leaf, icon_snow], 1):
        faces.append(family_face(SEASON, n, icon))
    for k in range(4):
        faces.append(wind_face(k))
    for n, icon in enumerate([icon_blossom, icon_orchid, icon_mum, icon_tulip], 1):
        faces.append(family_face(FLOWER, n, icon))
    for k in range(3):
        faces.append(dragon_face(k))
    faces.append(tf.finish(tf.blank_face()))
    tf.assemble(faces, os.path.join(tf.TILESETS, "Numbers.png"))


if __name__ == "__main__":
    build()
