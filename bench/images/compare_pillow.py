#!/usr/bin/python3
"""Times Zorvek's Lanczos3 Rescale beside Pillow's Image.resize(LANCZOS).

Both work on the same pixels: this script draws the pictures with Pillow,
writes them raw for the benchmark program (ZORVEK_BENCH_IMAGES), runs it,
times only Pillow's resize call, and prints one table.

Usage: bench/images/compare_pillow.py [path/to/resample_bench]
(default: build-images/bench/resample_bench below the repository root).
Run it on a quiet machine: both use real (wall) time. "Zorvek" is Rescale as
the game runs it (all cores); "1 thread" the same on one core.
"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPEATS = 9

CASES = [
    # benchmark name, source, target size, label
    ("BM_TileSetDown", "tileset", (486, 260), "tile set 1152x640 RGBA -> 486x260"),
    ("BM_TileSetUp", "tileset", (1728, 960), "tile set 1152x640 RGBA -> 1728x960"),
    ("BM_PhotoTo1080", "photo", (1920, 1080), "photo 2560x1440 RGB -> 1920x1080"),
    ("BM_PhotoTo1024", "photo", (1280, 1024), "photo 2560x1440 RGB -> 1280x1024"),
    ("BM_Photo720To1080", "photo720", (1920, 1080), "photo 1280x720 RGB -> 1920x1080"),
]


def tile_set():
    """9 x 5 ivory faces of 128 x 128 with coloured marks: sharp edges."""
    rng = random.Random(5)
    im = Image.new("RGBA", (1152, 640), (60, 60, 60, 255))
    d = ImageDraw.Draw(im)
    for i in range(45):
        x, y = (i % 9) * 128, (i // 9) * 128
        d.rectangle([x + 2, y + 2, x + 125, y + 125], fill=(250, 244, 228, 255), outline=(90, 80, 60, 255))
        colour = (rng.randrange(256), rng.randrange(256), rng.randrange(256), 255)
        for _ in range(6):
            cx, cy = x + rng.randrange(20, 108), y + rng.randrange(20, 108)
            r = rng.randrange(6, 18)
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=colour)
        d.line([x + 20, y + 100, x + 108, y + 30], fill=(20, 20, 20, 255), width=5)
    return im


def photo(w, h, seed):
    """A sky gradient, hills and fine noise, softened like a photograph."""
    rng = random.Random(seed)
    im = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(im)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=(70 + 120 * y // h, 120 + 80 * y // h, 230 - 60 * y // h))
    for k in range(30):
        x = rng.randrange(w)
        top = rng.randrange(h // 3, h)
        d.polygon([(x - w // 4, h), (x, top), (x + w // 4, h)],
                  fill=(rng.randrange(40, 120), rng.randrange(80, 160), rng.randrange(30, 90)))
    noise = Image.effect_noise((w, h), 24).convert("RGB")
    im = Image.blend(im, noise, 0.15)
    return im.filter(ImageFilter.GaussianBlur(0.7))


def time_pillow(im, size):
    im.resize(size, Image.LANCZOS)  # warm up
    times = []
    for _ in range(REPEATS):
        t0 = time.perf_counter()
        im.resize(size, Image.LANCZOS)
        times.append(time.perf_counter() - t0)
    return statistics.median(times) * 1000.0


def run_zorvek(program, folder):
    out = subprocess.run(
        [program, "--benchmark_format=json", f"--benchmark_repetitions={REPEATS}",
         "--benchmark_report_aggregates_only=true"],
        env=dict(os.environ, ZORVEK_BENCH_IMAGES=folder),
        check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name, threads = b["run_name"].split("/")[:2]
            result[(name, threads)] = b["real_time"]  # milliseconds
    return result


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-images", "bench", "resample_bench")
    images = {"tileset": tile_set(), "photo": photo(2560, 1440, 7), "photo720": photo(1280, 720, 8)}
    with tempfile.TemporaryDirectory() as folder:
        files = {"tileset": "tileset.rgba", "photo": "photo.rgb", "photo720": "photo720.rgb"}
        for key, name in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(images[key].tobytes())
        zorvek = run_zorvek(program, folder)
    print(f"load average before Pillow: {os.getloadavg()[0]:.2f}")
    rows = []
    for bench, key, size, label in CASES:
        pillow = time_pillow(images[key], size)
        both, one = zorvek[(bench, "0")], zorvek[(bench, "1")]
        rows.append((label, both, one, pillow, both / pillow, one / pillow))
    print(f"| {'case':38} | Zorvek ms | 1 thread ms | Pillow ms | ratio | 1 thread ratio |")
    print(f"|{'-' * 40}|----------:|------------:|----------:|------:|---------------:|")
    for label, z, z1, p, r, r1 in rows:
        print(f"| {label:38} | {z:9.2f} | {z1:11.2f} | {p:9.2f} | {r:5.2f} | {r1:14.2f} |")
    worst = max(row[4] for row in rows)
    print(f"worst ratio {worst:.2f} (goal 0.35 or less)")


if __name__ == "__main__":
    main()
