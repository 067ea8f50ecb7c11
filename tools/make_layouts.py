#!/usr/bin/python3
"""Build the layouts Zorvek ships (data/Layouts/*.zvl) and check each one.

Every layout is a list of tile anchors (level, row, column) on the half-cell
grid: 5 levels of 20 rows by 34 columns, a tile covering the 2 x 2 half-cells
from its anchor.  The checks refuse a layout that the game could not load or
that would make the easy-mode deal crawl:

  * exactly 144 anchors, rows 0-18, columns 0-32, levels 0-4;
  * no two tiles of one level overlap;
  * every tile above level 0 rests on the level below;
  * random play with the game's free-tile rule rarely gets stuck.

Usage:
  tools/make_layouts.py                 write every layout, check, print stats
  tools/make_layouts.py --games N       random games per layout (default 400)
  tools/make_layouts.py --only NAME...  handle only the named layouts
  tools/make_layouts.py --preview       also draw docs/images/layouts*.png
  tools/make_layouts.py --addons        the layouts of the update site, into
                                        addons/Layouts
"""

import argparse
import math
import os
import random
import sys

LEVELS, ROWS, COLS = 5, 20, 34
CELLS = LEVELS * ROWS * COLS
TILES = 144
EMPTY = -1
# Share of random games that may end with tiles left and no free pair.  The
# second limit is for play that picks pairs the way the easy-mode deal does:
# it favours low tile numbers (bottom level, right side), so even the classic
# turtle gets stuck about half the time, and each stuck try costs the deal a
# restart.
MAX_STUCK_RATE = 0.30
MAX_DEAL_STUCK_RATE = 0.60

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LAYOUT_DIR = os.path.join(ROOT, "data", "Layouts")
IMAGE_DIR = os.path.join(ROOT, "docs", "images")


def cell(level, row, col):
    return level * ROWS * COLS + row * COLS + col


def footprint(anchor):
    level, row, col = anchor
    return [(level, row + dr, col + dc) for dr in (0, 1) for dc in (0, 1)]


# ---------------------------------------------------------------- building --

class Shape:
    """Collects anchors; refuses duplicates at once so a typo shows where."""

    def __init__(self, name, title):
        self.name = name
        self.title = title
        self.anchors = []
        self._seen = set()
        # A layout may let upper tiles overhang the level below (at least one
        # half-cell must still carry them); most stand on full support.
        self.overhangs = False

    def tile(self, level, row, col):
        key = (level, row, col)
        if key in self._seen:
            raise ValueError("%s: anchor %s given twice" % (self.name, key))
        self._seen.add(key)
        self.anchors.append(key)

    def fits(self, level, row, col):
        """Whether a tile anchored here would clear every tile of its level."""
        return all(abs(r - row) > 1 or abs(c - col) > 1
                   for l, r, c in self.anchors if l == level)

    def path(self, level, points, mirror=False):
        """Tiles along a polyline of anchors, one every two columns with the
        rows interpolated, skipping places already covered (limbs start
        inside bodies)."""
        spots = []
        for (r0, c0), (r1, c1) in zip(points, points[1:]):
            step = 2 if c1 > c0 else -2
            for c in range(c0, c1, step):
                spots.append((round(r0 + (r1 - r0) * (c - c0) / (c1 - c0)), c))
        spots.append(points[-1])
        for r, c in spots:
            for col in ((c, 2 * 17 - c - 2) if mirror else (c,)):
                if self.fits(level, r, col):
                    self.tile(level, r, col)

    def row(self, level, row, first_col, count, step=2):
        for i in range(count):
            self.tile(level, row, first_col + i * step)

    def col(self, level, first_row, col, count, step=2):
        for i in range(count):
            self.tile(level, first_row + i * step, col)

    def block(self, level, row, col, rows, cols, step=2):
        for i in range(rows):
            self.row(level, row + i * step, col, cols, step)

    def centred_row(self, level, row, count, centre=17):
        """A row of whole tiles centred on the half-cell line `centre`."""
        self.row(level, row, centre - count, count)

    def centred_rows(self, level, first_row, counts, centre=17):
        for i, count in enumerate(counts):
            if count:
                self.centred_row(level, first_row + 2 * i, count, centre)

    def mirror(self, level, row, col, centre=17):
        """A tile and its mirror image across the column line `centre`."""
        self.tile(level, row, col)
        twin = 2 * centre - col - 2
        if twin != col:
            self.tile(level, row, twin)

    def fill(self, level, inside, row_phase=0, col_phase=0):
        """Tiles on the lattice of the given phases wherever all four
        half-cells satisfy inside(row, col), rest on the level below and
        nothing of this level is there yet."""
        taken = {h for a in self.anchors if a[0] == level
                 for h in footprint(a)}
        below = {(r, c) for a in self.anchors if a[0] == level - 1
                 for _, r, c in footprint(a)}
        for row in range(row_phase, ROWS - 1, 2):
            for col in range(col_phase, COLS - 1, 2):
                feet = footprint((level, row, col))
                if all(inside(r, c) and (level == 0 or (r, c) in below)
                       for _, r, c in feet) \
                        and not any(h in taken for h in feet):
                    self.tile(level, row, col)
                    taken.update(feet)

    def per_level(self):
        counts = [0] * LEVELS
        for level, _, _ in self.anchors:
            counts[level] += 1
        return counts


def ellipse(cy, cx, ry, rx):
    """Half-cells whose centre lies in the ellipse (half-cell units)."""
    return lambda r, c: (((r + 0.5 - cy) / ry) ** 2
                         + ((c + 0.5 - cx) / rx) ** 2 <= 1)


def squircle(cy, cx, ry, rx, power=3):
    """A rectangle with rounded corners: rounder as power goes to 2."""
    return lambda r, c: (abs((r + 0.5 - cy) / ry) ** power
                         + abs((c + 0.5 - cx) / rx) ** power <= 1)


def polygon(points):
    """Half-cells whose centre lies inside the polygon of (row, col) points."""
    def inside(r, c):
        y, x = r + 0.5, c + 0.5
        hit = False
        for (y1, x1), (y2, x2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) \
                    and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def turtle():
    s = Shape("Default", "Turtle")
    # Body rows of level 0, centred: 12, 8, 10, 12, 12, 10, 8, 12 tiles.
    for i, count in enumerate((12, 8, 10, 12, 12, 10, 8, 12)):
        s.centred_row(0, 2 + 2 * i, count, centre=16)
    # The outriders sit between the two middle rows (rows 8 and 10).
    s.tile(0, 9, 2)
    s.tile(0, 9, 28)
    s.tile(0, 9, 30)
    s.block(1, 4, 10, 6, 6)
    s.block(2, 6, 12, 4, 4)
    s.block(3, 8, 14, 2, 2)
    s.tile(4, 9, 15)
    return s


def pyramid():
    s = Shape("Pyramid", "Stepped pyramid")
    # Each level is one tile narrower and shorter than the one below and sits
    # half a tile in, so every upper tile bridges four lower ones.
    for level, (cols, rows) in enumerate(((9, 6), (8, 5), (7, 4), (6, 3))):
        s.block(level, 4 + level, 8 + level, rows, cols)
    s.block(4, 8, 15, 2, 2)
    return s


def fortress():
    s = Shape("Fortress", "Fortress")
    towers = [(1, 2), (1, 28), (15, 2), (15, 28)]
    for level in range(4):
        for row, col in towers:
            s.block(level, row, col, 2, 2)
    # Walls two tiles high between the towers, half a tile inside their
    # outer faces; the gate is the gap in the middle of the south wall.
    for level in range(2):
        s.row(level, 2, 6, 11)
        s.row(level, 16, 6, 5)
        s.row(level, 16, 18, 5)
        s.col(level, 5, 3, 5)
        s.col(level, 5, 29, 5)
    s.block(0, 6, 13, 3, 4)
    s.block(1, 7, 14, 2, 3)
    return s


def cross():
    s = Shape("Cross", "Cross")

    def arms(shrink, reach=0):
        return lambda r, c: ((14 + shrink <= c <= 19 - shrink
                              and 1 + shrink + reach <= r <= 18 - shrink - reach)
                             or (7 + shrink <= r <= 12 - shrink
                                 and 2 + shrink + 2 * reach <= c
                                 <= 31 - shrink - 2 * reach))
    # Each level half a tile in from the one below, arms shortening on top.
    s.fill(0, arms(0), 1, 0)
    s.fill(1, arms(1), 0, 1)
    s.fill(2, arms(2), 1, 0)
    s.fill(3, arms(2, 2), 1, 0)
    s.fill(4, arms(2, 3), 1, 0)
    return s


def stairs():
    s = Shape("Stairs", "Staircase")
    # Five steps, each a 3 x 3 block of tiles one level higher than the step
    # before and one and a half tiles lower on the board.
    for step in range(5):
        row, col = 1 + 3 * step, 2 + 6 * step
        for level in range(step + 1):
            s.block(level, row, col, 3, 3)
    s.block(0, 7, 2, 3, 3)
    return s


def spider():
    s = Shape("Spider", "Spider")
    abdomen = lambda k: ellipse(11, 17, 7.4 - k, 8.2 - k)
    head = lambda k: ellipse(3.5, 17, 3 - k, 3.6 - k)
    s.fill(0, lambda r, c: abdomen(0)(r, c) or head(0)(r, c), 0, 0)
    # Right legs, mirrored to the left: front pair reaching forward, hind
    # pair backward, each with a knee.
    for leg in ([(4, 22), (1, 26), (0, 28), (2, 32)],
                [(7, 24), (5, 28), (7, 32)],
                [(11, 24), (11, 28), (15, 32)],
                [(14, 22), (17, 26), (18, 32)]):
        s.path(0, leg, mirror=True)
    s.fill(1, lambda r, c: abdomen(1)(r, c) or head(1)(r, c), 1, 1)
    for level in (2, 3, 4):
        s.fill(level, abdomen(level), level % 2, level % 2)
    return s


def butterfly():
    s = Shape("Butterfly", "Butterfly")
    # Right wings as (row, first column, tiles); the left ones mirror them.
    for row, col, count in ((0, 23, 4), (2, 20, 6), (4, 19, 7), (6, 19, 6),
                            (8, 20, 4), (10, 19, 4), (12, 19, 5),
                            (14, 20, 5), (16, 21, 3)):
        for i in range(count):
            s.mirror(0, row, col + 2 * i)
    for level in range(3):
        s.col(level, 3, 16, 8)
    s.path(0, [(1, 14), (0, 12)], mirror=True)
    # Spots on the wings, each upper part half a tile in from the one below.
    for level, row, col, rows, cols in ((1, 3, 24, 2, 3), (2, 4, 25, 1, 2),
                                         (1, 11, 21, 2, 2), (2, 12, 22, 1, 1),
                                         (1, 1, 29, 1, 1)):
        for i in range(rows):
            for j in range(cols):
                s.mirror(level, row + 2 * i, col + 2 * j)
    return s


def cat():
    s = Shape("Cat", "Cat face")
    for row, count in ((0, 1), (2, 2), (4, 3)):      # ears
        for i in range(count):
            s.mirror(0, row, 10 - count + 2 * i)
    head = lambda k: squircle(12.7, 17, 7 - k, 11 - k)
    s.fill(0, head(0), 0, 0)
    s.fill(1, head(1), 1, 1)
    for whisker in ([(12, 28), (10, 32)], [(15, 28), (17, 32)]):
        s.path(0, whisker, mirror=True)
    for level in (2, 3):                             # eyes
        s.mirror(level, 9, 11)
        s.mirror(level, 9, 13)
    s.tile(2, 13, 16)                                # nose
    s.mirror(2, 15, 15)                              # mouth
    return s


def heart():
    s = Shape("Heart", "Heart")
    # Anchor columns of the right half, row by row; the left half mirrors.
    rows = {0: (20, 22, 24, 26), 2: (18, 20, 22, 24, 26, 28),
            4: (16, 18, 20, 22, 24, 26, 28, 30),
            6: (16, 18, 20, 22, 24, 26, 28, 30),
            8: (17, 19, 21, 23, 25, 27, 29), 10: (16, 18, 20, 22, 24, 26),
            12: (17, 19, 21, 23), 14: (16, 18, 20), 16: (17,), 18: (16,)}
    for row, cols in rows.items():
        for col in cols:
            s.mirror(0, row, col)

    def swell(k):
        return lambda r, c: (ellipse(6, 11, 4.5 - k, 6 - k)(r, c)
                             or ellipse(6, 23, 4.5 - k, 6 - k)(r, c)
                             or ellipse(9, 17, 5 - k, 7 - k)(r, c))
    for level in range(1, 4):
        s.fill(level, swell(0.4 + 0.6 * level), level % 2, level % 2)
    s.mirror(1, 3, 13)
    s.mirror(4, 7, 15)
    return s


def arena():
    s = Shape("Arena", "Arena")

    def ring(inner):
        outer = ellipse(10, 17, 10, 17)
        field = ellipse(10, 17, 4 + inner, 8 + 1.6 * inner)
        return lambda r, c: outer(r, c) and not field(r, c)
    # Tiers rise from the field to the outer wall.
    s.fill(0, ring(0), 0, 0)
    s.fill(1, ring(1.5), 1, 1)
    s.fill(2, ring(4), 1, 1)
    s.tile(3, 9, 1)
    s.tile(3, 9, 31)
    return s


def diamond():
    s = Shape("Diamond", "Diamond")

    def rhombus(k):
        return lambda r, c: (abs(r + 0.5 - 10) / (10 - k)
                             + abs(c + 0.5 - 17) / (16 - 1.7 * k) <= 1)
    for level in range(5):
        s.fill(level, rhombus(1.8 * level), level % 2, level % 2)
    return s


def fish():
    s = Shape("Fish", "Fish")
    body = lambda k: ellipse(10, 13, 8 - k, 11.5 - 1.5 * k)
    tail = polygon([(10, 20), (2, 33.5), (8, 33.5), (10, 31), (12, 33.5),
                    (18, 33.5)])
    s.fill(0, lambda r, c: body(0)(r, c) or tail(r, c), 1, 0)
    s.row(0, 1, 11, 3)                               # dorsal fin
    for level in range(1, 5):
        s.fill(level, body(1.65 * level), level % 2, level % 2)
    return s


def bridge():
    s = Shape("Bridge", "Humpback bridge")
    s.block(0, 7, 0, 3, 17)
    s.block(1, 7, 5, 3, 12)
    s.block(2, 7, 9, 3, 8)
    s.block(3, 7, 14, 3, 3)
    # River banks at both ends, as (row, first column, tiles) of the left.
    for row, col, count in ((1, 0, 2), (3, 0, 3), (5, 1, 2), (13, 1, 2),
                            (15, 0, 2), (17, 0, 1)):
        for i in range(count):
            s.mirror(0, row, col + 2 * i)
    return s


LAYOUTS = [turtle, pyramid, fortress, cross, stairs, spider, butterfly, cat,
           heart, arena, diamond, fish, bridge]


# ------------------------------------------------- offered by the update --
# Not shipped in data/: tools/make_update_site.py offers them for download.

def twins():
    s = Shape("Twins", "Twin pyramids")
    for left in (0, 20):
        s.block(0, 4, left, 4, 7)
        s.block(1, 5, left + 1, 3, 6)
        s.block(2, 6, left + 2, 2, 5)
        s.row(3, 7, left + 3, 4)
    # The causeway between them, wider at its ends.
    s.block(0, 4, 14, 4, 3)
    s.row(0, 2, 12, 5)
    s.row(0, 12, 12, 5)
    s.row(1, 7, 15, 2)
    return s


def plateau():
    s = Shape("Plateau", "Plateau")
    s.block(0, 3, 5, 6, 12)
    s.block(1, 4, 6, 5, 11)
    s.block(2, 6, 9, 4, 4)
    s.tile(3, 9, 12)
    return s


def towers():
    s = Shape("Towers", "Four towers")
    for row, col in ((0, 0), (0, 28), (14, 0), (14, 28)):
        for level in range(4):
            s.block(level, row, col, 2, 2)
    s.block(0, 4, 9, 5, 8)
    s.block(1, 5, 10, 4, 7)
    s.block(2, 6, 11, 2, 6)
    return s


def hourglass():
    s = Shape("Hourglass", "Hourglass")
    for i, count in enumerate((12, 10, 8, 6, 4, 6, 8, 10, 12)):
        s.centred_row(0, 1 + 2 * i, count)
    for i, count in enumerate((11, 9, 7, 5)):
        s.centred_row(1, 1 + 2 * i, count)
        s.centred_row(1, 17 - 2 * i, count)
    s.centred_row(2, 1, 2)
    s.centred_row(2, 17, 2)
    return s


def comb():
    s = Shape("Comb", "Comb")
    s.block(0, 1, 1, 3, 16)
    # Teeth hanging from the back, every other one a tile longer.
    for i in range(8):
        s.col(0, 7, 1 + 4 * i, 5 if i % 2 else 4)
    s.block(1, 2, 2, 2, 15)
    s.block(2, 2, 4, 2, 13)
    s.row(3, 3, 14, 4)
    return s


ADDON_LAYOUTS = [twins, plateau, towers, hourglass, comb]
ADDON_DIR = os.path.join(ROOT, "addons", "Layouts")


# ---------------------------------------------------------------- checking --

def check(shape):
    """Return a list of faults; empty when the layout is sound."""
    faults = []
    if len(shape.anchors) != TILES:
        faults.append("%d anchors instead of %d" % (len(shape.anchors), TILES))
    occupied = {}
    for a in shape.anchors:
        level, row, col = a
        if not (0 <= level < LEVELS and 0 <= row <= ROWS - 2
                and 0 <= col <= COLS - 2):
            faults.append("anchor %s out of bounds" % (a,))
            continue
        for half in footprint(a):
            if half in occupied:
                faults.append("tiles %s and %s overlap" % (occupied[half], a))
            occupied[half] = a
    for a in shape.anchors:
        level = a[0]
        if level == 0:
            continue
        below = [(level - 1, r, c) for _, r, c in footprint(a)]
        held = sum(1 for h in below if h in occupied)
        if held == 0:
            faults.append("tile %s floats" % (a,))
        elif held < 4 and not shape.overhangs:
            faults.append("tile %s rests on only %d of 4 half-cells"
                          % (a, held))
    return faults


# -------------------------------------------------------------- simulation --

class Board:
    """The grid and the free-tile rule of the game, for placeholder faces."""

    def __init__(self, anchors):
        self.anchors = list(anchors)
        self.grid = [EMPTY] * CELLS
        for t, a in enumerate(self.anchors):
            for h in footprint(a):
                self.grid[cell(*h)] = t
        self.present = [True] * len(self.anchors)

    def remove(self, t):
        self.present[t] = False
        for h in footprint(self.anchors[t]):
            self.grid[cell(*h)] = EMPTY

    def is_free(self, t):
        g = self.grid
        level, row, col = self.anchors[t]
        if level < LEVELS - 1:
            for _, r, c in footprint(self.anchors[t]):
                if g[cell(level + 1, r, c)] != EMPTY:
                    return False
        if col == 0 or col + 1 == COLS - 1:
            return True
        top = cell(level, row, 0)
        bottom = top + COLS
        for x in (col, col + 1):
            if x >= 2 and g[top + x - 2] == EMPTY and g[bottom + x - 2] == EMPTY:
                return True
            if x <= COLS - 3 and g[top + x + 2] == EMPTY \
                    and g[bottom + x + 2] == EMPTY:
                return True
        return False

    def free_tiles(self):
        return [t for t in range(len(self.anchors))
                if self.present[t] and self.is_free(t)]


def number_tiles(anchors):
    """Anchors in the game's tile-number order (its drawing order)."""
    mask = set(anchors)
    order = []
    for level in range(LEVELS):
        for col in range(COLS - 2, -1, -1):
            for row in range(ROWS - 1):
                if (level, row, col) in mask:
                    order.append((level, row, col))
    number = {a: n for n, a in enumerate(order)}
    passes = ((2, 1, ">"), (2, -1, ">"), (1, 2, "<"), (1, -2, ">"),
              (2, 0, ">"), (0, 2, "<"))
    swapped = True
    while swapped:
        swapped = False
        for dr, dc, how in passes:
            for level in range(LEVELS):
                for row in range(ROWS):
                    for col in range(COLS):
                        a = (level, row, col)
                        b = (level, row + dr, col + dc)
                        if a not in number or b not in number:
                            continue
                        na, nb = number[a], number[b]
                        if (na > nb) if how == ">" else (na < nb):
                            number[a], number[b] = nb, na
                            swapped = True
    ordered = [None] * len(order)
    for a, n in number.items():
        ordered[n] = a
    return ordered


def play_uniform(anchors, rng):
    """Remove uniformly random free pairs; True when the board empties."""
    board = Board(anchors)
    for _ in range(len(anchors) // 2):
        free = board.free_tiles()
        if len(free) < 2:
            return False
        a, b = rng.sample(free, 2)
        board.remove(a)
        board.remove(b)
    return True


def play_like_deal(numbered, rng, limit=50):
    """Remove pairs the way the easy-mode deal picks them: from the pair list
    in tile-number order, cut after limit + 1 pairs, taking entry
    rand mod (n - 1)."""
    board = Board(numbered)
    for _ in range(len(numbered) // 2):
        free = board.free_tiles()
        pairs = []
        for i, a in enumerate(free):
            for b in free[i + 1:]:
                pairs.append((a, b))
                if len(pairs) > limit:
                    break
            if len(pairs) > limit:
                break
        n = len(pairs)
        if n == 0:
            return False
        a, b = pairs[rng.randrange(n - 1) if n > 2 else 0]
        board.remove(a)
        board.remove(b)
    return True


def stuck_rates(shape, games, seed=1):
    rng = random.Random(seed)
    numbered = number_tiles(shape.anchors)
    uniform = sum(not play_uniform(shape.anchors, rng) for _ in range(games))
    deal = sum(not play_like_deal(numbered, rng) for _ in range(games))
    return uniform / games, deal / games


# ----------------------------------------------------------------- writing --

def layout_text(anchors):
    lines = ["%d %d %d\r\n" % (r, c, l) for l, r, c in sorted(anchors)]
    return "".join(lines).encode("ascii")


def write_layout(shape, folder=LAYOUT_DIR):
    path = os.path.join(folder, shape.name + ".zvl")
    with open(path, "wb") as f:
        f.write(layout_text(shape.anchors))
    return path


# ----------------------------------------------------------------- preview --

HALF_W, HALF_H = 10, 12         # one half-cell in the preview, in pixels
LIFT = 3                        # each level drawn this far up and left
MARGIN = 8
LEVEL_FILL = [(236, 224, 196), (214, 188, 140), (190, 150, 96),
              (160, 112, 66), (124, 78, 44)]
LEVEL_EDGE = [(120, 100, 70), (104, 80, 50), (90, 62, 36), (70, 46, 24),
              (50, 30, 14)]


def preview(shape, background=(40, 78, 64)):
    from PIL import Image, ImageDraw
    width = COLS * HALF_W + 2 * MARGIN + LIFT * (LEVELS - 1)
    height = ROWS * HALF_H + 2 * MARGIN + LIFT * (LEVELS - 1)
    img = Image.new("RGB", (width, height), background)
    draw = ImageDraw.Draw(img)
    ox = oy = MARGIN + LIFT * (LEVELS - 1)
    # The game draws tiles in tile-number order; so does the preview, so
    # overlapping neighbours look the way they will on the board.
    for level, row, col in number_tiles(shape.anchors):
        x = ox + col * HALF_W - level * LIFT
        y = oy + row * HALF_H - level * LIFT
        w, h = 2 * HALF_W, 2 * HALF_H
        draw.rectangle((x + 2, y + 2, x + w + 1, y + h + 1), fill=(20, 40, 32))
        draw.rectangle((x, y, x + w - 1, y + h - 1), fill=LEVEL_FILL[level],
                       outline=LEVEL_EDGE[level])
    return img


def contact_sheet(shapes, columns=4):
    from PIL import Image, ImageDraw
    pictures = [preview(s) for s in shapes]
    pw, ph = pictures[0].size
    label = 18
    rows = (len(pictures) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * pw, rows * (ph + label)),
                      (28, 52, 44))
    draw = ImageDraw.Draw(sheet)
    for i, (s, pic) in enumerate(zip(shapes, pictures)):
        x, y = (i % columns) * pw, (i // columns) * (ph + label)
        sheet.paste(pic, (x, y + label))
        draw.text((x + MARGIN, y + 4), "%s.zvl (%s)" % (s.name, s.title),
                  fill=(240, 240, 220))
    return sheet


def write_previews(shapes, everything):
    folder = os.path.join(IMAGE_DIR, "layouts")
    os.makedirs(folder, exist_ok=True)
    for s in shapes:
        preview(s).save(os.path.join(folder, s.name + ".png"))
    if everything:
        contact_sheet(shapes).save(os.path.join(IMAGE_DIR, "layouts.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--games", type=int, default=400)
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--preview", action="store_true")
    ap.add_argument("--addons", action="store_true",
                    help="the layouts the update site offers, into addons/Layouts")
    args = ap.parse_args()

    shapes = [make() for make in (ADDON_LAYOUTS if args.addons else LAYOUTS)]
    folder = ADDON_DIR if args.addons else LAYOUT_DIR
    if args.only:
        shapes = [s for s in shapes if s.name in args.only]
    os.makedirs(folder, exist_ok=True)
    failed = False
    written = []
    print("%-14s %-16s %s  %8s %8s" % ("file", "shape", "tiles per level",
                                       "random", "deal"))
    for s in shapes:
        faults = check(s)
        if faults:
            failed = True
            for f in faults:
                print("%s: %s" % (s.name, f), file=sys.stderr)
            continue
        uniform, deal = stuck_rates(s, args.games) if args.games else (0, 0)
        levels = "/".join(str(n) for n in s.per_level())
        print("%-14s %-16s %-16s %7.1f%% %7.1f%%"
              % (s.name + ".zvl", s.title, levels, 100 * uniform, 100 * deal))
        if uniform > MAX_STUCK_RATE or deal > MAX_DEAL_STUCK_RATE:
            failed = True
            print("%s: gets stuck too often" % s.name, file=sys.stderr)
        write_layout(s, folder)
        written.append(s)
    if args.preview and not args.addons:
        write_previews(written, not args.only and not failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
