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
"""

import argparse
import os
import random
import sys

LEVELS, ROWS, COLS = 5, 20, 34
CELLS = LEVELS * ROWS * COLS
TILES = 144
EMPTY = -1
MAX_STUCK_RATE = 0.30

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

    def per_level(self):
        counts = [0] * LEVELS
        for level, _, _ in self.anchors:
            counts[level] += 1
        return counts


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


LAYOUTS = [turtle]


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


def write_layout(shape):
    path = os.path.join(LAYOUT_DIR, shape.name + ".zvl")
    with open(path, "wb") as f:
        f.write(layout_text(shape.anchors))
    return path


# ----------------------------------------------------------------- preview --

def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--games", type=int, default=400)
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--preview", action="store_true")
    args = ap.parse_args()

    shapes = [make() for make in LAYOUTS]
    if args.only:
        shapes = [s for s in shapes if s.name in args.only]
    os.makedirs(LAYOUT_DIR, exist_ok=True)
    failed = False
    print("%-12s %-16s %s  %8s %8s" % ("file", "shape", "tiles per level",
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
        print("%-12s %-16s %-16s %7.1f%% %7.1f%%"
              % (s.name + ".zvl", s.title, levels, 100 * uniform, 100 * deal))
        if max(uniform, deal) > MAX_STUCK_RATE:
            failed = True
            print("%s: gets stuck too often" % s.name, file=sys.stderr)
        write_layout(s)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
