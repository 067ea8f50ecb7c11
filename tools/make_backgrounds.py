#!/usr/bin/python3
"""Paints the backgrounds in data/Backgrounds, all procedurally:

  Fujiyama.jpg  dawn over a snow-capped volcano, misty hills, a still lake
                with its reflection and pines on the shore (the default)
  Felt.jpg      green baize of a card table, softly lit
  DarkWood.jpg  a table top of dark wooden planks

One more is offered by the update site and not shipped in data/:

  NightSea.jpg  a moonlit sea under a starry sky (addons/Backgrounds)

2560 x 1440 so that the 3D view can make a 2048 wide texture of them. Only
Pillow is needed; a fixed random seed makes every run give the same files.

Run: /usr/bin/python3 tools/make_backgrounds.py [--addons]
"""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Backgrounds")
ADDON_OUT = os.path.join(ROOT, "addons", "Backgrounds")
WIDTH, HEIGHT = 2560, 1440
QUALITY = 90


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def vertical_gradient(size, stops):
    """stops: list of (position 0..1, colour), ascending."""
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        for k in range(len(stops) - 1):
            if stops[k][0] <= t <= stops[k + 1][0]:
                u = (t - stops[k][0]) / (stops[k + 1][0] - stops[k][0])
                u = u * u * (3 - 2 * u)
                d.line([(0, y), (w, y)], fill=lerp(stops[k][1], stops[k + 1][1], u))
                break
    return img


def smooth_noise_1d(n, octaves, seed):
    """Sum of random sines: a smooth wobble function of x in 0..1."""
    rnd = random.Random(seed)
    waves = []
    for o in range(octaves):
        f = 2 ** o * rnd.uniform(1.5, 2.5)
        waves.append((f, rnd.uniform(0, 2 * math.pi), 1.0 / (1.6 ** o)))
    total = sum(a for _, _, a in waves)
    return lambda x: sum(a * math.sin(2 * math.pi * f * x + p) for f, p, a in waves) / total


def noise_image(size, cell, seed, blur=0):
    """Grey value noise: random cells scaled up smoothly."""
    rnd = random.Random(seed)
    w, h = max(2, size[0] // cell), max(2, size[1] // cell)
    small = Image.new("L", (w, h))
    small.putdata([rnd.randint(0, 255) for _ in range(w * h)])
    big = small.resize(size, Image.BICUBIC)
    if blur:
        big = big.filter(ImageFilter.GaussianBlur(blur))
    return big


def random_grey(size, seed):
    """Uniform grey noise from our own generator, so runs repeat exactly."""
    rnd = random.Random(seed)
    return Image.frombytes("L", size, rnd.randbytes(size[0] * size[1]))


def fine_grain(img, amount, seed):
    """Adds a little film grain, which also hides banding after JPEG."""
    g = random_grey(img.size, seed).point(lambda v: 128 + (v - 128) // 3).convert("RGB")
    flat = Image.new("RGB", img.size, (128, 128, 128))
    return Image.blend(img, ImageChops.add(img, ImageChops.subtract(g, flat), 1, 0),
                       amount)


def tint_layer(base, colour, mask):
    return Image.composite(Image.new("RGB", base.size, colour), base, mask)


def save(img, name, folder=OUT):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    # Baseline, not progressive: the game decodes a background at a half or a
    # quarter of its size, which a baseline file allows in one pass and
    # without a buffer for the whole picture's coefficients (a progressive
    # one needs that buffer, some 11 MB here, and takes four times as long).
    img.save(path, quality=QUALITY, optimize=True, progressive=False)
    print("wrote", os.path.relpath(path, ROOT), img.size, os.path.getsize(path) // 1024, "KiB")


# ---- Fujiyama -------------------------------------------------------------

def fujiyama():
    ss = 2
    w, h = WIDTH * ss, HEIGHT * ss
    horizon = int(h * 0.63)          # the lake's far shore

    img = vertical_gradient((w, h), [
        (0.00, (46, 70, 128)), (0.30, (112, 136, 184)), (0.50, (222, 190, 184)),
        (0.63, (250, 214, 170)), (1.00, (250, 214, 170))])

    # glow of the low sun behind the hills on the left
    gl = Image.new("L", (w, h), 0)
    ImageDraw.Draw(gl).ellipse([-w * 0.25, horizon - h * 0.35, w * 0.55, horizon + h * 0.25],
                               fill=150)
    gl = gl.filter(ImageFilter.GaussianBlur(h * 0.12))
    img = tint_layer(img, (255, 222, 170), gl)

    # long thin clouds
    clouds = Image.new("L", (w, h), 0)
    cd = ImageDraw.Draw(clouds)
    rnd = random.Random(7)
    for _ in range(14):
        cx, cy = rnd.uniform(-0.1 * w, 1.1 * w), rnd.uniform(h * 0.06, h * 0.40)
        ln, th = rnd.uniform(w * 0.10, w * 0.35), rnd.uniform(h * 0.005, h * 0.014)
        cd.ellipse([cx - ln / 2, cy - th, cx + ln / 2, cy + th], fill=rnd.randint(70, 150))
    clouds = clouds.filter(ImageFilter.GaussianBlur(h * 0.009))
    img = tint_layer(img, (255, 232, 226), clouds)

    # the volcano
    cx, peak, base = w * 0.60, h * 0.20, horizon + h * 0.02
    half, plateau = w * 0.50, w * 0.028
    ridge_noise = smooth_noise_1d(0, 5, 11)

    def mountain_y(x):
        t = max(0.0, abs(x - cx) - plateau) / half
        if t >= 1:
            return base
        y = peak + (base - peak) * (1 - (1 - t) ** 1.9)
        y += h * 0.004 * ridge_noise(x / w * 3) * (1 + 3 * t)
        return y

    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    pts = [(x, mountain_y(x)) for x in range(0, w + 1, 4)]
    md.polygon(pts + [(w, h), (0, h)], fill=255)

    mountain = vertical_gradient((w, h), [
        (0.0, (78, 84, 130)), (peak / h, (78, 84, 130)), (0.45, (104, 104, 146)),
        (horizon / h, (168, 156, 178)), (1.0, (168, 156, 178))])
    img = Image.composite(mountain, img, mask)
    rnd_r = random.Random(19)
    # the east flank in shadow, the west flank catching the dawn
    east = Image.new("L", (w, h), 0)
    ImageDraw.Draw(east).polygon([(cx + w * 0.01, peak), (cx + half * 1.2, base),
                                  (cx + w * 0.08, base)], fill=150)
    east = ImageChops.multiply(east.filter(ImageFilter.GaussianBlur(w * 0.03)), mask)
    img = Image.composite(Image.new("RGB", (w, h), (52, 58, 100)), img, east)
    west = Image.new("L", (w, h), 0)
    ImageDraw.Draw(west).polygon([(cx - w * 0.005, peak), (cx - half * 1.1, base),
                                  (cx - w * 0.12, base)], fill=90)
    west = ImageChops.multiply(west.filter(ImageFilter.GaussianBlur(w * 0.03)), mask)
    img = Image.composite(Image.new("RGB", (w, h), (196, 150, 160)), img, west)

    # faint ridges running down from the summit
    ridges = Image.new("L", (w, h), 0)
    rd = ImageDraw.Draw(ridges)
    for _ in range(40):
        u = rnd_r.uniform(-1, 1)
        x0 = cx + u * plateau
        x1 = cx + u * half * rnd_r.uniform(0.5, 0.95)
        rd.line([(x0, peak + h * 0.01), (x1, base)], fill=rnd_r.randint(8, 26),
                width=rnd_r.randint(1, 3) * ss)
    ridges = ImageChops.multiply(ridges.filter(ImageFilter.GaussianBlur(3 * ss)), mask)
    img = Image.composite(Image.new("RGB", (w, h), (190, 186, 214)), img, ridges)

    # snow cap: a snow line about a third of the way down, with tongues of
    # snow reaching further down the gullies
    rnd = random.Random(23)
    tongues = []
    for _ in range(60):
        xi = cx + rnd.uniform(-1, 1) * half * 0.40
        tongues.append((xi, rnd.uniform(0.0015, 0.0045) * w,
                        rnd.uniform(0.01, 0.05) * h * (1 + 1.5 * rnd.random() ** 4)))
    wobble = smooth_noise_1d(0, 6, 31)

    def snow_line(x):
        y = peak + (base - peak) * 0.30 + h * 0.03 * wobble(x / w * 9)
        for xi, wi, li in tongues:
            y += li * max(0.0, 1 - abs(x - xi) / wi) ** 1.6
        return y

    snow = Image.new("L", (w, h), 0)
    sd = ImageDraw.Draw(snow)
    line = [(x, snow_line(x)) for x in range(int(cx - half), int(cx + half) + 1, 2)]
    sd.polygon(line + [(cx + half, 0), (cx - half, 0)], fill=255)
    snow = ImageChops.multiply(snow.filter(ImageFilter.GaussianBlur(1.2 * ss)), mask)
    snow_col = vertical_gradient((w, h), [(0, (244, 242, 250)), (peak / h, (244, 242, 250)),
                                          (0.45, (222, 224, 240)), (1, (222, 224, 240))])
    snow_col = Image.composite(Image.new("RGB", (w, h), (160, 170, 210)), snow_col,
                               east.point(lambda v: min(255, v * 1.6)))
    snow_col = Image.composite(Image.new("RGB", (w, h), (255, 228, 222)), snow_col,
                               west.point(lambda v: min(255, v * 2.2)))
    img = Image.composite(snow_col, img, snow)

    # haze at the mountain's foot
    haze = vertical_gradient((w, h), [(0, (0, 0, 0)), (0.40, (0, 0, 0)),
                                      (horizon / h, (200, 200, 200)), (1, (200, 200, 200))])
    img = tint_layer(img, (236, 214, 204), haze.convert("L"))

    # layers of wooded hills, each with mist in front
    layers = [(0.50, (112, 118, 146), 0.045, 41), (0.57, (82, 94, 118), 0.05, 43),
              (0.625, (52, 66, 84), 0.04, 47)]
    for k, (yb, col, amp, seed) in enumerate(layers):
        n = smooth_noise_1d(0, 6, seed)
        hm = Image.new("L", (w, h), 0)
        hd = ImageDraw.Draw(hm)
        crowns = smooth_noise_1d(0, 4, seed + 5)
        ypts = [(x, h * yb - h * amp * (0.5 + 0.5 * n(x / w)) - h * 0.007 *
                 abs(math.sin(x * 0.031 / ss + 8 * crowns(x / w))) * (k == 2))
                for x in range(0, w + 1, 3)]
        hd.polygon(ypts + [(w, horizon + 2), (0, horizon + 2)], fill=255)
        img = Image.composite(Image.new("RGB", (w, h), col), img, hm)
        mist = vertical_gradient((w, h), [(0, (0, 0, 0)), (yb - amp * 0.3, (0, 0, 0)),
                                          (yb + 0.012, (150, 150, 150)), (1, (150, 150, 150))])
        mist = mist.convert("L")
        mist = ImageChops.multiply(mist, noise_image((w, h), 160, seed + 1, 8).point(
            lambda v: 110 + v // 2))
        img = tint_layer(img, (236, 212, 206), mist)

    # the lake: sky and mountain mirrored, darkened and rippled
    above = img.crop((0, horizon - (h - horizon), w, horizon)).transpose(
        Image.FLIP_TOP_BOTTOM)
    above = above.filter(ImageFilter.GaussianBlur(2 * ss))
    water = Image.new("RGB", (w, h - horizon))
    rnd = random.Random(5)
    for y in range(h - horizon):
        shift = int(3 * ss * math.sin(y * 0.9 / ss) * (y / (h - horizon)) ** 0.5)
        water.paste(above.crop((0, y, w, y + 1)), (shift, y))
    deep = vertical_gradient(water.size, [(0, (70, 82, 110)), (1, (30, 40, 62))])
    water = Image.blend(water, deep, 0.38)
    wd = ImageDraw.Draw(water)
    for _ in range(120):
        y = rnd.uniform(4, h - horizon)
        x = rnd.uniform(0, w)
        ln = rnd.uniform(20, 140) * ss * (0.5 + y / (h - horizon))
        wd.line([(x, y), (x + ln, y)], fill=(214, 200, 200) if rnd.random() < 0.4
                else (80, 90, 116), width=max(1, int(ss * (0.5 + y / (h - horizon)))))
    water = water.filter(ImageFilter.GaussianBlur(0.8 * ss))
    img.paste(water, (0, horizon))
    # a bright line where the water meets the far shore
    sd = ImageDraw.Draw(img)
    sd.line([(0, horizon), (w, horizon)], fill=(214, 196, 196), width=ss)

    # dark pines on the near shores, left and right
    trees = Image.new("L", (w, h), 0)
    td = ImageDraw.Draw(trees)
    shore_l = [(0, h * 0.84), (w * 0.10, h * 0.86), (w * 0.22, h * 0.93), (w * 0.30, h)]
    td.polygon(shore_l + [(0, h)], fill=255)
    shore_r = [(w, h * 0.88), (w * 0.90, h * 0.92), (w * 0.82, h)]
    td.polygon(shore_r + [(w, h)], fill=255)
    rnd = random.Random(99)

    def pine(x, ground, height):
        td.line([(x, ground), (x, ground - height)], fill=255, width=int(height * 0.03) + 2)
        tiers = 9
        for i in range(tiers):
            t = i / tiers
            y = ground - height * (0.25 + 0.75 * t)
            span = height * 0.34 * (1 - t) ** 0.9 * rnd.uniform(0.75, 1.15)
            thick = height * 0.09 * (1 - t * 0.5)
            td.polygon([(x - span, y + thick * 0.2), (x - span * 0.3, y - thick),
                        (x + span * 0.3, y - thick), (x + span, y + thick * 0.2)], fill=255)
        td.polygon([(x - height * 0.03, ground - height * 0.9), (x, ground - height * 1.04),
                    (x + height * 0.03, ground - height * 0.9)], fill=255)

    for x, g, ht in ((w * 0.035, h * 0.86, h * 0.42), (w * 0.10, h * 0.88, h * 0.30),
                     (w * 0.16, h * 0.92, h * 0.20), (w * 0.94, h * 0.90, h * 0.26),
                     (w * 0.885, h * 0.93, h * 0.17)):
        pine(x, g, ht)
    trees = trees.filter(ImageFilter.GaussianBlur(0.6 * ss))
    img = Image.composite(Image.new("RGB", (w, h), (24, 30, 40)), img, trees)

    img = img.resize((WIDTH, HEIGHT), Image.LANCZOS)
    save(fine_grain(img, 0.10, 1), "Fujiyama.jpg")


# ---- Felt -----------------------------------------------------------------

def felt():
    w, h = WIDTH, HEIGHT
    base = Image.new("RGB", (w, h), (26, 112, 62))
    mottling = noise_image((w, h), 90, 3, 20)
    img = Image.composite(Image.new("RGB", (w, h), (34, 128, 72)), base, mottling)
    fibres = random_grey((w, h), 4).filter(ImageFilter.GaussianBlur(0.7))
    dark = Image.new("RGB", (w, h), (14, 78, 40))
    img = Image.composite(img, dark, fibres.point(lambda v: 150 + v // 3 if v < 255 else 235))
    vignette = Image.radial_gradient("L").resize((int(w * 1.3), int(h * 1.6)))
    vignette = vignette.crop((int(w * 0.15), int(h * 0.3), int(w * 0.15) + w, int(h * 0.3) + h))
    img = Image.composite(Image.new("RGB", (w, h), (6, 40, 22)), img,
                          vignette.point(lambda v: max(0, v - 40) * 0.9))
    save(img, "Felt.jpg")


# ---- Dark wood ------------------------------------------------------------

def dark_wood():
    w, h = WIDTH, HEIGHT
    img = Image.new("RGB", (w, h))
    plank_h = 180
    rnd = random.Random(17)
    light, darkc = (108, 66, 40), (46, 26, 16)
    y0 = 0
    row = 0
    while y0 < h:
        ph = min(plank_h, h - y0)
        x0 = -rnd.randint(0, 1400)
        while x0 < w:
            pw = rnd.randint(1200, 2000)
            warp = smooth_noise_1d(0, 2, rnd.randint(0, 10 ** 6))
            warp2 = smooth_noise_1d(0, 2, rnd.randint(0, 10 ** 6))
            freq = rnd.uniform(0.05, 0.09)
            phase = rnd.uniform(0, 100)
            tone = rnd.uniform(-0.12, 0.12)
            plank = Image.new("RGB", (pw, ph))
            px = plank.load()
            # ring lines as a function of the row, bent along the board
            bend = [ph * 0.6 * warp(x / 7000) + 4 * warp2(x / 1200) for x in range(pw)]
            for x in range(pw):
                b = bend[x]
                for y in range(ph):
                    v = math.sin((y + b) * freq + phase)
                    v = 0.5 + 0.5 * v
                    v = v ** 3 * 0.55 + 0.45 * (0.5 + 0.5 * math.sin((y + b) * freq * 4.3))
                    t = min(1.0, max(0.0, 0.55 * v + 0.2 + tone))
                    px[x, y] = (int(darkc[0] + (light[0] - darkc[0]) * t),
                                int(darkc[1] + (light[1] - darkc[1]) * t),
                                int(darkc[2] + (light[2] - darkc[2]) * t))
            # fine fibres: noise stretched along the board
            rs = random.Random(rnd.randint(0, 10 ** 6))
            fw_, fh_ = max(2, pw // 120), max(2, ph // 2)
            fib = Image.new("L", (fw_, fh_))
            fib.putdata([rs.randint(0, 255) for _ in range(fw_ * fh_)])
            fib = fib.resize((pw, ph), Image.BICUBIC)
            plank = Image.composite(plank, Image.new("RGB", (pw, ph), darkc),
                                    fib.point(lambda v: 180 + v // 4))
            img.paste(plank, (x0, y0))
            d = ImageDraw.Draw(img)
            d.line([(x0, y0), (x0, y0 + ph)], fill=(18, 10, 6), width=3)
            x0 += pw
        d = ImageDraw.Draw(img)
        d.line([(0, y0), (w, y0)], fill=(16, 9, 5), width=4)
        d.line([(0, y0 + 4), (w, y0 + 4)], fill=(92, 58, 36), width=1)
        y0 += ph
        row += 1
    img = img.filter(ImageFilter.GaussianBlur(0.6))
    vignette = Image.radial_gradient("L").resize((int(w * 1.3), int(h * 1.6)))
    vignette = vignette.crop((int(w * 0.15), int(h * 0.3), int(w * 0.15) + w, int(h * 0.3) + h))
    img = Image.composite(Image.new("RGB", (w, h), (10, 6, 4)), img,
                          vignette.point(lambda v: max(0, v - 60) * 0.8))
    save(fine_grain(img, 0.2, 2), "DarkWood.jpg")


# ---- Night sea (offered by the update site) -------------------------------

def night_sea():
    w, h = WIDTH, HEIGHT
    horizon = int(h * 0.62)
    img = vertical_gradient((w, h), [(0.0, (6, 10, 32)), (0.45, (20, 34, 78)),
                                     (0.62, (52, 70, 120)), (0.63, (16, 26, 58)),
                                     (1.0, (4, 8, 22))])
    d = ImageDraw.Draw(img)
    rnd = random.Random(11)
    for _ in range(900):
        x, y = rnd.randrange(w), rnd.randrange(int(horizon * 0.95))
        r = rnd.choice((1, 1, 1, 2, 2, 3))
        b = rnd.randint(150, 255)
        d.ellipse([x - r, y - r, x + r, y + r], fill=(b, b, min(255, b + 20)))
    # The moon with a soft halo.
    mx, my, mr = int(w * 0.72), int(h * 0.2), 70
    halo = Image.new("L", (w, h), 0)
    ImageDraw.Draw(halo).ellipse([mx - 3 * mr, my - 3 * mr, mx + 3 * mr, my + 3 * mr], fill=90)
    img = tint_layer(img, (120, 140, 190), halo.filter(ImageFilter.GaussianBlur(80)))
    d = ImageDraw.Draw(img)
    d.ellipse([mx - mr, my - mr, mx + mr, my + mr], fill=(236, 232, 212))
    for _ in range(7):
        cx, cy, cr = mx + rnd.randint(-40, 40), my + rnd.randint(-40, 40), rnd.randint(8, 18)
        d.ellipse([cx - cr, cy - cr, cx + cr, cy + cr], fill=(214, 210, 192))
    # The moon's path on the water: short bright strokes that thin out.
    wobble = smooth_noise_1d(0, 5, 12)
    for y in range(horizon + 2, h, 3):
        t = (y - horizon) / (h - horizon)
        for _ in range(3):
            half = int((20 + 260 * t) * (0.6 + 0.4 * rnd.random()))
            x = mx + int(wobble(y / h) * 40 + rnd.gauss(0, 60 + 200 * t))
            b = int(220 - 120 * t)
            d.line([(x - half // 4, y), (x + half // 4, y)], fill=(b, b, min(255, b + 25)), width=2)
    img = img.filter(ImageFilter.GaussianBlur(0.8))
    save(fine_grain(img, 0.25, 13), "NightSea.jpg", ADDON_OUT)


if __name__ == "__main__":
    import sys
    if "--addons" in sys.argv[1:]:
        night_sea()
    else:
        fujiyama()
        felt()
        dark_wood()
