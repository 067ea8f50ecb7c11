/*
 * Checks the sound files in ZORVEK_SOUNDS_DIR themselves, not the code that plays them. Effects
 * are decoded with SDL and measured for length and loudness; tunes are read whole and put through
 * the same MIDI checks that midi_check.h offers the program.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/midi_check.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> SoundFiles(const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ZORVEK_SOUNDS_DIR)) {
        // The extension includes its dot and is compared with regard to case. The files come in no
        // particular order.
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(ShippedSounds, TheDefaultEffectsExistAndEveryEffectIsShortAndAudible) {
    for (const char* name : {"Select.wav", "Remove.wav", "Beside.wav"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(ZORVEK_SOUNDS_DIR) / name)) << name;
    }
    std::vector<fs::path> waves = SoundFiles(".wav");
    EXPECT_GE(waves.size(), 9u) << "each effect comes with alternatives";
    for (const fs::path& path : waves) {
        SCOPED_TRACE(path.filename().string());
        SDL_AudioSpec wav;
        Uint8* data = nullptr;
        Uint32 length = 0;
        ASSERT_NE(nullptr, SDL_LoadWAV(path.c_str(), &wav, &data, &length)) << SDL_GetError();
        // For 16-bit mono at 44,100 Hz this is 88,200, so the upper limit of half a second is
        // 44,100 bytes.
        double bytesPerSecond = wav.freq * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
        EXPECT_LT(length / bytesPerSecond, 0.5);
        EXPECT_GT(length / bytesPerSecond, 0.02);
        // Stops the test here, as the loop below reads the data as 16-bit little-endian samples.
        ASSERT_EQ(AUDIO_S16LSB, wav.format);
        int peak = 0;
        for (Uint32 i = 0; i + 1 < length; i += 2) {
            peak = std::max(peak, std::abs(int(Sint16(data[i] | (data[i + 1] << 8)))));
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000) << "clipped";
        SDL_FreeWAV(data);
    }
}

TEST(ShippedSounds, EveryTuneIsAWellFormedLoopOfOneToThreeMinutes) {
    std::vector<fs::path> tunes = SoundFiles(".mid");
    EXPECT_GE(tunes.size(), 3u);
    for (const fs::path& path : tunes) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An unreadable tune gives 0 and so fails the lower limit.
        double seconds = MidiSeconds(bytes);
        EXPECT_GE(seconds, 60.0) << path.filename();
        EXPECT_LE(seconds, 180.0) << path.filename();
        EXPECT_TRUE(IsLoopableMidi(bytes)) << path.filename();
    }
}

}  // namespace
