// What the sound tests share: SDL's disk audio driver, which writes the mixed
// output to a file in real time, pointed into a folder of each test's own;
// and the sounds and tunes they play.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound_fonts.h"

namespace sound_test {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kBytesPerSecond = kRate * 2 * 2;  // 16-bit stereo
// How far the mixer may run ahead of the file size we read: a few buffers.
constexpr double kSlack = 0.15;
// The disk driver writes exact zeros when nothing plays.
constexpr double kSilence = 5.0;

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += char((value >> (8 * i)) & 0xff);
    }
    return out;
}

// A 440 Hz sine tone as a wave file: 16-bit mono at 44.1 kHz unless said
// otherwise; 8-bit samples are unsigned, as the format has them.
inline void WriteTone(const std::string& path, double seconds, double amplitude, int rate = kRate, int channels = 1,
               int bits = 16) {
    int frames = int(seconds * rate);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            data += bits == 8 ? Le(uint8_t(128 + std::lround(v / 256)), 1) : Le(uint16_t(int16_t(std::lround(v))), 2);
        }
    }
    const int frameBytes = channels * bits / 8;
    std::string wave = "RIFF" + Le(36 + data.size(), 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) +
                       Le(rate, 4) + Le(rate * frameBytes, 4) + Le(frameBytes, 2) + Le(bits, 2) + "data" +
                       Le(data.size(), 4) + data;
    WriteFile(path, wave);
}

// Half a second of music at 120 beats a minute: one short piano note at
// the start, then rest until the end of the track. Each pass of a loop shows
// as one fresh attack in the output.
inline const std::string kLoopMidi = std::string(
    "MThd\0\0\0\6\0\0\0\1\1\xe0"
    "MTrk\0\0\0\x17"
    "\0\xff\x51\3\x07\xa1\x20"  // tempo 500000 us a quarter
    "\0\xc0\0"                  // piano
    "\0\x90\x3c\x64"            // note on
    "\x60\x80\x3c\0"            // note off after a fifth of a quarter
    "\x83\0\xff\x2f\0",         // end of track at one quarter
    45);

// Points SDL's disk driver into a fresh folder and reads back what it wrote.
class DiskOutput {
public:
    DiskOutput() {
        char pattern[] = "/tmp/zorvek-sound-XXXXXX";
        dir_ = mkdtemp(pattern) ? pattern : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        Redirect("out.raw");
    }
    // The devices opened from now on write to another file of the folder,
    // which Mark and Load then read; one open meanwhile keeps its own.
    void Redirect(const std::string& name) {
        name_ = name;
        setenv("SDL_DISKAUDIOFILE", Output().c_str(), 1);
    }
    ~DiskOutput() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const std::string& Dir() const { return dir_; }
    std::string Output() const { return dir_ + "/" + name_; }

    // The output written so far, in seconds.
    double Mark() const {
        struct stat info;
        return stat(Output().c_str(), &info) == 0 ? info.st_size / kBytesPerSecond : 0.0;
    }
    // Waits until this much more output is written. Counting output instead
    // of wall time keeps the tests right on a machine too busy to mix in
    // real time.
    void Play(double seconds) const {
        double target = Mark() + seconds;
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(5 + 20 * seconds);
        while (Mark() < target && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Reads the whole output; call after the player is gone so it is flushed.
    void Load() {
        std::ifstream in(Output(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples_.resize(bytes.size() / 2);
        for (size_t i = 0; i < samples_.size(); ++i) {
            samples_[i] = int16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
        }
    }
    double Rms(double from, double to) const {
        size_t a = Index(from), b = Index(to);
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            sum += double(samples_[i]) * samples_[i];
        }
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    }
    // Rising edges of the loudness in 50 ms frames: one for each note attack.
    int Attacks(double from, double to, double level) const {
        int count = 0;
        bool loud = false;
        for (double t = from; t + 0.05 <= to; t += 0.05) {
            bool now = Rms(t, t + 0.05) > level;
            count += now && !loud;
            loud = now;
        }
        return count;
    }
    double Length() const { return samples_.size() * 2 / kBytesPerSecond; }

private:
    size_t Index(double seconds) const {
        size_t i = size_t(std::max(0.0, seconds) * kRate) * 2;
        return std::min(i, samples_.size());
    }
    std::string dir_, name_;
    std::vector<int16_t> samples_;
};

inline bool HaveSoundFont() { return !FirstSoundFont().empty(); }

}  // namespace sound_test
