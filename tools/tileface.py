#!/usr/bin/python3
"""Shared pieces of the tile set scripts (make_tileset_numbers.py,
make_tileset_classic.py): face size, the ivory face with its rim and inner
frame, text and shape helpers, and the 9 x 5 grid the game cuts faces from.

Face indices, as the game deals and matches them:
   0- 8  circles (dots) 1-9        27-30  seasons 1-4 (one family)
   9-17  bamboo 1-9                31-34  winds east, south, west, north
  18-26  characters 1-9            35-38  flowers 1-4 (the other family)
                                   39-41  dragons red, green, white
  42     blank face
Rows 3 and 4 of the grid hold eight faces each; their ninth cell is unused
and is filled with plain ivory so that rescaling does not bleed a dark cell
into the faces next to it.

Every face is drawn at SS times its size and scaled down with Lanczos, which
gives clean anti-aliased strokes.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILESETS = os.path.join(ROOT, "data", "Tilesets")

FACE_W, FACE_H = 144, 192   # pixels of one face in the shipped file (3:4)
SS = 4                      # supersampling factor while drawing
W, H = FACE_W * SS, FACE_H * SS

IVORY = (250, 245, 228)
RIM = (196, 182, 150)

FONT_DIR = "/usr/share/fonts/truetype"
SANS_BOLD = os.path.join(FONT_DIR, "dejavu", "DejaVuSans-Bold.ttf")
SERIF_BOLD = os.path.join(FONT_DIR, "dejavu", "DejaVuSerif-Bold.ttf")


def grid_cell(index):
    """Column and row of a face index in the 9 x 5 grid."""
    if index < 27:
        return index % 9, index // 9
    if index < 35:
        return index - 27, 3
    return index - 35, 4


def blank_face():
    """Plain ivory with a soft darker rim, so that two faces that touch in
    the flat view stay apart."""
    img = Image.new("RGB", (W, H), IVORY)
    d = ImageDraw.Draw(img)
    steps = 5 * SS
    for k in range(steps):
        t = (1.0 - k / steps) ** 2
        c = tuple(int(IVORY[i] + (RIM[i] - IVORY[i]) * t) for i in range(3))
        d.rectangle([k, k, W - 1 - k, H - 1 - k], outline=c)
    return img


def framed_face(frame=(150, 128, 96), width=2, inset=8, radius=10):
    """Ivory face with a thin rounded frame inside its edge."""
    img = blank_face()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([inset * SS, inset * SS, W - 1 - inset * SS, H - 1 - inset * SS],
                        radius=radius * SS, outline=frame, width=width * SS)
    return img, d


def finish(img):
    return img.resize((FACE_W, FACE_H), Image.LANCZOS)


def font(path, size_px, index=0):
    return ImageFont.truetype(path, int(size_px * SS), index=index)


def ink_box(text, fnt, stroke=0):
    """The box of the pixels the text really inks, relative to its drawing
    origin; a font's own box also counts side bearings, which would make
    wide-set glyphs come out small and off centre."""
    probe = ImageDraw.Draw(Image.new("L", (8, 8)))
    sw_ = int(stroke * SS)
    b = probe.textbbox((0, 0), text, font=fnt, stroke_width=sw_)
    pad = 4 + sw_
    mask = Image.new("L", (b[2] - b[0] + 2 * pad, b[3] - b[1] + 2 * pad), 0)
    ImageDraw.Draw(mask).text((pad - b[0], pad - b[1]), text, font=fnt, fill=255,
                              stroke_width=sw_, stroke_fill=255)
    ib = mask.getbbox() or (0, 0, 1, 1)
    return (ib[0] - pad + b[0], ib[1] - pad + b[1], ib[2] - pad + b[0], ib[3] - pad + b[1])


def text_centre(d, cx, cy, text, fnt, fill, stroke=0):
    """Draws text with the centre of its ink at (cx, cy), in face pixels."""
    box = ink_box(text, fnt, stroke)
    tw, th = box[2] - box[0], box[3] - box[1]
    x = cx * SS - tw / 2 - box[0]
    y = cy * SS - th / 2 - box[1]
    d.text((x, y), text, font=fnt, fill=fill, stroke_width=int(stroke * SS),
           stroke_fill=fill)


def fit_font(path, text, max_w, max_h, index=0, stroke=0):
    """Largest font of the file whose ink of text fits max_w x max_h face
    pixels."""
    size = max(max_w, max_h) * 2.0
    while size > 4:
        f = font(path, size, index)
        b = ink_box(text, f, stroke)
        if b[2] - b[0] <= max_w * SS and b[3] - b[1] <= max_h * SS:
            return f
        size *= 0.97
    return font(path, 4, index)


def s(v):
    """Face pixels to drawing pixels."""
    return v * SS


def sw(v):
    """Face pixels to a whole number of drawing pixels (line widths, radii)."""
    return max(1, int(round(v * SS)))


def circle(d, cx, cy, r, fill=None, outline=None, width=0):
    d.ellipse([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], fill=fill,
              outline=outline, width=sw(width) if width else 0)


def polygon_at(d, points, fill=None, outline=None):
    d.polygon([(s(x), s(y)) for x, y in points], fill=fill, outline=outline)


def star_points(cx, cy, r_out, r_in, n, rot=-math.pi / 2):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = rot + k * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def leaf(d, x, y, angle, length, width, fill):
    """A pointed leaf growing from (x, y) in the direction angle (radians,
    0 = right, clockwise)."""
    pts = []
    for k in range(25):
        u = k / 24
        pts.append((u * length, math.sin(u * math.pi) ** 0.8 * width / 2))
    pts += [(u, -v) for u, v in reversed(pts)]
    ca, sa = math.cos(angle), math.sin(angle)
    polygon_at(d, [(x + u * ca - v * sa, y + u * sa + v * ca) for u, v in pts], fill=fill)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def assemble(faces, path):
    """Puts the 43 finished faces into the 9 x 5 grid and writes the PNG."""
    assert len(faces) == 43
    sheet = Image.new("RGB", (9 * FACE_W, 5 * FACE_H), IVORY)
    for i, f in enumerate(faces):
        assert f.size == (FACE_W, FACE_H), (i, f.size)
        col, row = grid_cell(i)
        sheet.paste(f, (col * FACE_W, row * FACE_H))
    spare = finish(blank_face())
    sheet.paste(spare, (8 * FACE_W, 3 * FACE_H))
    sheet.paste(spare, (8 * FACE_W, 4 * FACE_H))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path, optimize=True)
    print("wrote", os.path.relpath(path, ROOT), sheet.size)
