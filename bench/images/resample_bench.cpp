// Lanczos3 rescaling of the sizes the game meets: a tile set fitted to a
// small and a large window, a background photo to common screen sizes.
//
// With ZORVEK_BENCH_IMAGES set to a folder holding tileset.rgba (1152 x 640)
// and photo.rgb (2560 x 1440) and photo720.rgb (1280 x 720) as raw pixels,
// those are used (compare_pillow.py writes them so that Pillow works on the
// very same pixels); otherwise similar pictures are made here.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "images/resampler.h"

namespace {

PixelImage Synthetic(int w, int h, int bpp, unsigned seed) {
    PixelImage image(w, h, bpp);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < w; ++x) {
            const bool edge = (x / 37 + y / 23) % 5 == 0;
            row[x * bpp + 0] = static_cast<std::uint8_t>(edge ? 20 : (x * 255) / w);
            row[x * bpp + 1] = static_cast<std::uint8_t>(edge ? 30 : (y * 255) / h);
            row[x * bpp + 2] = static_cast<std::uint8_t>(random() & 63) + 128;
            if (bpp == 4) {
                row[x * bpp + 3] = 255;
            }
        }
    }
    return image;
}

PixelImage Source(const char* file, int w, int h, int bpp, unsigned seed) {
    const char* folder = std::getenv("ZORVEK_BENCH_IMAGES");
    if (folder != nullptr) {
        PixelImage image(w, h, bpp);
        const std::string path = std::string(folder) + "/" + file;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        const bool read = f != nullptr &&
                          std::fread(image.Pixels(), 1, image.Size(), f) ==
                              static_cast<std::size_t>(image.Size());
        if (f != nullptr) {
            std::fclose(f);
        }
        if (read) {
            return image;
        }
        std::fprintf(stderr, "cannot read %s: using a made-up picture\n", path.c_str());
    }
    return Synthetic(w, h, bpp, seed);
}

const PixelImage& TileSet() {
    static const PixelImage image = Source("tileset.rgba", 1152, 640, 4, 1);
    return image;
}

const PixelImage& Photo() {
    static const PixelImage image = Source("photo.rgb", 2560, 1440, 3, 2);
    return image;
}

const PixelImage& Photo720() {
    static const PixelImage image = Source("photo720.rgb", 1280, 720, 3, 3);
    return image;
}

// The argument is the thread count: 0 all cores (as the game runs), 1 one.
void Rescale(benchmark::State& state, const PixelImage& source, int w, int h) {
    PixelImage destination(w, h, source.BytesPerPixel());
    Resampler resampler(Resample::Lanczos3);
    resampler.SetThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(resampler.Rescale(source, destination));
        benchmark::ClobberMemory();
    }
}

void BM_TileSetDown(benchmark::State& s) { Rescale(s, TileSet(), 486, 260); }
void BM_TileSetUp(benchmark::State& s) { Rescale(s, TileSet(), 1728, 960); }
void BM_PhotoTo1080(benchmark::State& s) { Rescale(s, Photo(), 1920, 1080); }
void BM_PhotoTo1024(benchmark::State& s) { Rescale(s, Photo(), 1280, 1024); }
void BM_Photo720To1080(benchmark::State& s) { Rescale(s, Photo720(), 1920, 1080); }

}  // namespace

BENCHMARK(BM_TileSetDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TileSetUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoTo1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoTo1024)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Photo720To1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
