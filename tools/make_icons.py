#!/usr/bin/python3
"""Draws the toolbar icons and the program icons, and writes them as PNG
bytes into src/link/icon_data.inc so that they are built into the programs,
and as files under data/icons/hicolor/ for the desktop menu.

Every icon is drawn at 4x its size and scaled down, which gives clean
anti-aliased edges on a transparent background.

Run: /usr/bin/python3 tools/make_icons.py
"""
import io
import math
import os

from PIL import Image, ImageDraw

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
S = 64  # drawing size of a 16x16 icon

OUTLINE = (40, 40, 40, 255)


def canvas(size=S):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def folder():
    img, d = canvas()
    d.polygon([(4, 14), (24, 14), (30, 20), (56, 20), (56, 54), (4, 54)],
              fill=(214, 160, 40, 255), outline=OUTLINE)
    d.polygon([(12, 28), (62, 28), (52, 54), (4, 54)], fill=(250, 210, 70, 255),
              outline=OUTLINE)
    return img


def page():
    img, d = canvas()
    d.polygon([(12, 4), (40, 4), (54, 18), (54, 60), (12, 60)], fill=(255, 255, 255, 255),
              outline=OUTLINE)
    d.polygon([(40, 4), (40, 18), (54, 18)], fill=(200, 200, 200, 255), outline=OUTLINE)
    for y in (28, 36, 44):
        d.line([(20, y), (46, y)], fill=(190, 190, 200, 255), width=2)
    return img


def hand():
    img, d = canvas()
    skin = (255, 255, 255, 255)
    # palm
    d.rounded_rectangle([14, 28, 50, 60], radius=10, fill=skin, outline=OUTLINE, width=2)
    # fingers
    for x, top in ((16, 12), (25, 6), (34, 8), (43, 14)):
        d.rounded_rectangle([x, top, x + 8, 36], radius=4, fill=skin, outline=OUTLINE, width=2)
    # thumb
    d.rounded_rectangle([2, 30, 20, 40], radius=5, fill=skin, outline=OUTLINE, width=2)
    d.rectangle([16, 32, 48, 44], fill=skin)
    return img


def question():
    img, d = canvas()
    yellow = (250, 200, 20, 255)
    d.arc([14, 4, 50, 38], start=180, end=90, fill=yellow, width=10)
    d.line([(32, 37), (32, 46)], fill=yellow, width=10)
    d.ellipse([26, 50, 38, 62], fill=yellow)
    d.arc([12, 2, 52, 40], start=180, end=90, fill=(150, 110, 0, 255), width=2)
    return img


def arrow_head(d, tip, angle, size, colour):
    a = math.radians(angle)
    left = (tip[0] - size * math.cos(a - 0.5), tip[1] - size * math.sin(a - 0.5))
    right = (tip[0] - size * math.cos(a + 0.5), tip[1] - size * math.sin(a + 0.5))
    d.polygon([tip, left, right], fill=colour)


def undo_arrow():
    img, d = canvas()
    blue = (40, 100, 220, 255)
    d.arc([12, 14, 58, 58], start=200, end=80, fill=blue, width=9)
    arrow_head(d, (6, 24), 250, 20, blue)
    return img


def redo_arrow():
    # The undo arrow turned the other way: forward again.
    return undo_arrow().transpose(Image.FLIP_LEFT_RIGHT)


def circling_arrows():
    img, d = canvas()
    green = (30, 160, 60, 255)
    d.arc([8, 8, 56, 56], start=200, end=340, fill=green, width=8)
    d.arc([8, 8, 56, 56], start=20, end=160, fill=green, width=8)
    arrow_head(d, (58, 40), 100, 16, green)
    arrow_head(d, (6, 24), 280, 16, green)
    return img


def speaker():
    img, d = canvas()
    grey = (80, 80, 90, 255)
    d.rectangle([4, 22, 16, 42], fill=grey)
    d.polygon([(16, 22), (32, 8), (32, 56), (16, 42)], fill=grey)
    for r in (10, 18, 26):
        d.arc([32 - r, 32 - r, 32 + r, 32 + r], start=-45, end=45, fill=(40, 100, 220, 255),
              width=4)
    return img


def rosette_sheet():
    img, d = canvas()
    d.rectangle([8, 4, 50, 60], fill=(255, 255, 255, 255), outline=OUTLINE, width=2)
    for y in (14, 22, 30):
        d.line([(14, y), (44, y)], fill=(190, 190, 200, 255), width=2)
    red = (210, 30, 30, 255)
    d.polygon([(36, 44), (30, 62), (38, 56), (44, 62), (44, 44)], fill=(170, 20, 20, 255))
    d.ellipse([30, 30, 58, 56], fill=red, outline=(130, 10, 10, 255), width=2)
    d.ellipse([38, 38, 50, 48], fill=(250, 200, 60, 255))
    return img


def flat_panel():
    img, d = canvas()
    d.rectangle([6, 10, 58, 56], fill=(150, 150, 150, 255))
    d.rectangle([4, 8, 54, 52], fill=(255, 255, 255, 255), outline=OUTLINE, width=2)
    for k in range(-40, 60, 10):
        d.line([(4 + max(0, k), 52 - max(0, -k)), (4 + min(50, k + 44), 8 + max(0, -k) + max(0, k + 44 - 50) - max(0, -k))],
               fill=(120, 140, 200, 255), width=2)
    return img


def book():
    img, d = canvas()
    d.polygon([(2, 14), (30, 18), (30, 58), (2, 54)], fill=(255, 255, 255, 255), outline=OUTLINE)
    d.polygon([(62, 14), (34, 18), (34, 58), (62, 54)], fill=(255, 255, 255, 255), outline=OUTLINE)
    d.rectangle([30, 18, 34, 58], fill=(130, 60, 30, 255))
    for k in range(4):
        y = 26 + k * 7
        d.line([(7, y), (25, y + 2)], fill=(60, 60, 120, 255), width=2)
        d.line([(39, y + 2), (57, y)], fill=(60, 60, 120, 255), width=2)
    return img


def monitor():
    img, d = canvas()
    d.rectangle([4, 6, 60, 46], fill=(60, 60, 70, 255))
    d.rectangle([9, 11, 55, 41], fill=(110, 170, 240, 255))
    d.rectangle([26, 46, 38, 54], fill=(60, 60, 70, 255))
    d.rectangle([16, 54, 48, 60], fill=(60, 60, 70, 255))
    d.rectangle([22, 15, 42, 37], fill=(255, 255, 255, 255), outline=OUTLINE)
    d.arc([26, 17, 38, 29], start=180, end=90, fill=(30, 60, 160, 255), width=4)
    d.line([(32, 28), (32, 31)], fill=(30, 60, 160, 255), width=4)
    d.rectangle([30, 33, 34, 36], fill=(30, 60, 160, 255))
    return img


def door():
    img, d = canvas()
    d.rectangle([10, 4, 40, 60], fill=(120, 80, 40, 255), outline=OUTLINE, width=2)
    d.polygon([(10, 4), (28, 10), (28, 62), (10, 60)], fill=(170, 115, 60, 255), outline=OUTLINE)
    d.ellipse([21, 32, 25, 36], fill=(240, 200, 60, 255))
    blue = (40, 100, 220, 255)
    d.line([(34, 32), (54, 32)], fill=blue, width=8)
    arrow_head(d, (63, 32), 0, 18, blue)
    return img


def tile_icon(size, edition):
    """The program icon: an ivory tile with a red disc, thicker sides for 3D."""
    img, d = canvas(size * 4)
    n = size * 4
    side = n // 7 if edition == "3d" else n // 10
    face = [side, 2, n - 4, n - side - 2]
    body = (200, 160, 90, 255) if edition == "3d" else (150, 110, 60, 255)
    d.rounded_rectangle([2, side + 2, n - side - 4, n - 4], radius=n // 12, fill=body)
    d.polygon([(2, side + 2), (side, 2), (n - 4, 2), (n - 4, n - side - 2),
               (n - side - 4, n - 4), (2, n - 4)], fill=body)
    d.rounded_rectangle(face, radius=n // 12, fill=(250, 244, 225, 255),
                        outline=(120, 90, 50, 255), width=max(2, n // 48))
    fx0, fy0, fx1, fy1 = face
    cx, cy = (fx0 + fx1) / 2, (fy0 + fy1) / 2
    r = (fx1 - fx0) * 0.32
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(200, 30, 40, 255))
    r2 = r * 0.55
    d.ellipse([cx - r2, cy - r2, cx + r2, cy + r2], fill=(250, 244, 225, 255))
    r3 = r * 0.25
    d.ellipse([cx - r3, cy - r3, cx + r3, cy + r3], fill=(30, 110, 60, 255))
    return img.resize((size, size), Image.LANCZOS)


DESKTOP_SIZES = (48, 64, 128, 256)

TOOLS = [
    ("LoadLayout", folder), ("NewGame", page), ("Pause", hand), ("Hint", question),
    ("Undo", undo_arrow), ("Redo", redo_arrow), ("Shuffle", circling_arrows), ("Sound", speaker),
    ("HallOfFame", rosette_sheet), ("View2D", flat_panel), ("Help", book),
    ("About", monitor), ("Exit", door),
]


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def c_array(name, data):
    rows = []
    for i in range(0, len(data), 16):
        rows.append("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    return "static const unsigned char %s[] = {\n%s\n};\n" % (name, "\n".join(rows))


def main():
    out = ["// Generated by tools/make_icons.py: PNG images built into the programs.",
           "// Do not edit; change the script and run it again.", ""]
    sheet = Image.new("RGBA", (16 * len(TOOLS) * 2, 32), (255, 255, 255, 255))
    for i, (name, draw) in enumerate(TOOLS):
        icon = draw().resize((16, 16), Image.LANCZOS)
        out.append(c_array("kIcon%s" % name, png_bytes(icon)))
        sheet.alpha_composite(icon.resize((32, 32), Image.NEAREST), (i * 32, 0))
    for edition in ("2d", "3d"):
        for size in (16, 32, 48):
            out.append(c_array("kAppIcon%s_%d" % (edition.upper(), size),
                               png_bytes(tile_icon(size, edition))))
        # The desktop menu's icons, in the icon theme's folder layout.
        for size in DESKTOP_SIZES:
            apps = os.path.join(ROOT, "data", "icons", "hicolor", "%dx%d" % (size, size), "apps")
            os.makedirs(apps, exist_ok=True)
            tile_icon(size, edition).save(os.path.join(apps, "zorvek%s.png" % edition), optimize=True)
    with open(os.path.join(ROOT, "src", "link", "icon_data.inc"), "w") as f:
        f.write("\n".join(out))
    os.makedirs(os.path.join(ROOT, "docs", "images"), exist_ok=True)
    sheet.save(os.path.join(ROOT, "docs", "images", "toolbar-icons.png"))


if __name__ == "__main__":
    main()
