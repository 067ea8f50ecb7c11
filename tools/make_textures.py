#!/usr/bin/python3
"""Paints the side textures of the 3D tiles in data/Textures. Each file is a
strip of three squares: square 0 covers the two long sides of a tile, square
1 the two short sides, square 2 its underside. On the sides the top rows of a
square lie next to the tile's face and the bottom rows at its back, and the
grain runs along the rows; the game tints the strip with the colour of the
tile's level, so the textures are kept light.

  Side_Wood.png  honey-coloured wood with a worn light edge next to the face
  Side_Jade.png  a bone layer under the face on a jade green back
  Side_Bone.png  bone all through, with fine layers and a darker back

Run: /usr/bin/python3 tools/make_textures.py
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from make_backgrounds import noise_image, random_grey, smooth_noise_1d

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Textures")
A = 256                       # one square


def lerp(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def grain(size, light, dark, seed, freq, vertical=False):
    """Wood grain: ring lines running along x (or y), gently bent."""
    w, h = size
    rnd = random.Random(seed)
    bend = smooth_noise_1d(0, 2, rnd.randint(0, 10 ** 6))
    fine = smooth_noise_1d(0, 3, rnd.randint(0, 10 ** 6))
    phase = rnd.uniform(0, 10)
    along, across = (h, w) if vertical else (w, h)
    img = Image.new("RGB", size)
    px = img.load()
    for a in range(along):
        b = across * 0.10 * bend(a / (along * 3)) + 2 * fine(a / along)
        for c in range(across):
            u = (c + b) * freq + phase
            v = 0.5 + 0.5 * math.sin(u)
            v = 0.65 * v ** 2.5 + 0.35 * (0.5 + 0.5 * math.sin(u * 3.7))
            colour = lerp(light, dark, v)
            px[(c, a) if vertical else (a, c)] = colour
    fib = noise_image((w // 40 + 2, h // 2 + 2) if not vertical else (w // 2 + 2, h // 40 + 2),
                      1, seed + 1).resize(size, Image.BICUBIC)
    return Image.composite(img, Image.new("RGB", size, dark), fib.point(lambda v: 196 + v // 5))


def marble(size, base, vein, seed):
    """Jade: soft clouds with a few darker veins."""
    clouds = noise_image(size, 24, seed, 6)
    img = Image.composite(Image.new("RGB", size, lerp(base, (255, 255, 255), 0.18)),
                          Image.new("RGB", size, lerp(base, (0, 0, 0), 0.12)), clouds)
    veins = noise_image(size, 40, seed + 2, 3)
    # thin bands where the noise crosses its middle value
    veins = veins.point(lambda v: max(0, 255 - abs(v - 128) * 30))
    veins = veins.filter(ImageFilter.GaussianBlur(1.2)).point(lambda v: v * 0.2)
    img = Image.composite(Image.new("RGB", size, vein), img, veins)
    # small milky flecks
    flecks = noise_image(size, 8, seed + 5, 2).point(lambda v: max(0, v - 176) * 2)
    return Image.composite(Image.new("RGB", size, lerp(base, (255, 255, 255), 0.4)), img,
                           flecks)


def layers(size, light, dark, seed):
    """Bone: fine layers along x with a faint mottle."""
    w, h = size
    rnd = random.Random(seed)
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = 0.25 + 0.2 * math.sin(y * 0.5 + rnd.uniform(-0.3, 0.3)) * rnd.uniform(0.3, 1)
        d.line([(0, y), (w, y)], fill=lerp(light, dark, t))
    mott = noise_image(size, 16, seed + 3, 4)
    return Image.composite(img, Image.new("RGB", size, dark), mott.point(lambda v: 200 + v // 5))


def depth_shade(img, amount):
    """Darkens a side square toward its back (bottom rows)."""
    w, h = img.size
    ramp = Image.linear_gradient("L").resize((w, h)).point(lambda v: int(v * amount))
    return Image.composite(Image.new("RGB", img.size, (0, 0, 0)), img, ramp)


def edge_highlight(img, colour, rows):
    d = ImageDraw.Draw(img)
    w, _ = img.size
    for y in range(rows):
        t = y / rows
        d.line([(0, y), (w, y)], fill=lerp(colour, img.getpixel((w // 2, rows + 2)), t))
    return img


def two_layer(top, bottom, split, seam):
    """The bone face layer over the coloured back, with a thin seam."""
    img = bottom.copy()
    img.paste(top.crop((0, 0, A, split)), (0, 0))
    d = ImageDraw.Draw(img)
    d.line([(0, split), (A, split)], fill=seam, width=3)
    d.line([(0, split + 3), (A, split + 3)], fill=lerp(seam, (255, 255, 255), 0.5), width=1)
    return img


def strip(squares):
    out = Image.new("RGB", (3 * A, A))
    for i, sq in enumerate(squares):
        out.paste(sq, (i * A, 0))
    return out


def save(img, name):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name)
    img.save(path, optimize=True)
    print("wrote", os.path.relpath(path, ROOT), img.size, os.path.getsize(path) // 1024, "KiB")


def wood():
    light, dark = (236, 190, 128), (176, 118, 62)
    sides = []
    for k in range(2):
        sq = grain((A, A), light, dark, 10 + k, 0.11)
        sq = depth_shade(sq, 0.22)
        sides.append(edge_highlight(sq, (246, 216, 168), 14))
    back = grain((A, A), light, dark, 12, 0.09, vertical=True)
    save(strip(sides + [depth_shade(back, 0.0)]), "Side_Wood.png")


def jade():
    bone_l, bone_d = (250, 244, 226), (222, 210, 182)
    green, vein = (62, 160, 112), (20, 92, 62)
    sides = []
    for k in range(2):
        top = layers((A, A), bone_l, bone_d, 20 + k)
        bottom = depth_shade(marble((A, A), green, vein, 30 + k), 0.25)
        sides.append(two_layer(top, bottom, 104, (150, 140, 112)))
    back = marble((A, A), green, vein, 33)
    save(strip(sides + [back]), "Side_Jade.png")


def bone():
    light, dark = (252, 246, 230), (214, 198, 164)
    sides = []
    for k in range(2):
        sq = depth_shade(layers((A, A), light, dark, 40 + k), 0.18)
        sides.append(edge_highlight(sq, (255, 252, 242), 10))
    grit = random_grey((A, A), 44).filter(ImageFilter.GaussianBlur(0.8))
    back = Image.composite(Image.new("RGB", (A, A), (236, 226, 200)),
                           Image.new("RGB", (A, A), (222, 208, 176)), grit)
    back = ImageChops.multiply(back, layers((A, A), (255, 255, 255), (236, 232, 222), 45))
    save(strip(sides + [back]), "Side_Bone.png")


if __name__ == "__main__":
    wood()
    jade()
    bone()
