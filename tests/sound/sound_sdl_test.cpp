#include "sound/sound_effects.h"
#include "sound/sound_sdl.h"

#include "disk_output.h"
#include "fifo_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace sound_test;

// The header promises a longer track than the file holds.
const std::string kTruncatedMidi = kLoopMidi.substr(0, 18) + "\0\0\x10\0" + kLoopMidi.substr(22, 10);

// Both players play effects the same way: the one for effects alone, and
// the one for music that takes over once a tune is wanted.
template <typename Player>
class Effects : public ::testing::Test {};
using Players = ::testing::Types<SoundEffects, SoundSDL>;
TYPED_TEST_SUITE(Effects, Players);

TYPED_TEST(Effects, SoundAndANewOneCutsOffTheOldOne) {
    DiskOutput out;
    std::string loud = out.Dir() + "/loud.wav";
    std::string blip = out.Dir() + "/blip.wav";
    WriteTone(loud, 1.0, 12000);
    WriteTone(blip, 0.05, 3000);

    double start, cut, end;
    {
        TypeParam sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlaySounds());
        start = out.Mark();
        sound.PlayWave(loud);
        out.Play(0.3);
        cut = out.Mark();
        sound.PlayWave(blip);
        out.Play(0.45);
        end = out.Mark();
    }
    out.Load();
    double effect = out.Rms(start, cut);
    double afterCut = out.Rms(cut + kSlack, end);
    std::printf("RMS effect %.0f, after being replaced %.1f\n", effect, afterCut);
    EXPECT_GT(effect, 2000.0);
    EXPECT_LT(afterCut, kSilence) << "the long tone kept playing beside the new one";
}

TYPED_TEST(Effects, PathsThatAreNoWavePlayNothingAndBreakNothing) {
    DiskOutput out;
    std::string good = out.Dir() + "/good.wav";
    WriteTone(good, 0.2, 8000);
    WriteFile(out.Dir() + "/text.wav", "not a wave file at all");
    std::string goodBytes;
    {
        std::ifstream in(good, std::ios::binary);
        goodBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The RIFF and data sizes still promise the whole tone.
    WriteFile(out.Dir() + "/truncated.wav", goodBytes.substr(0, 60));
    // A loud wave file well formed but of 40 MiB, too big to be an effect:
    // it is not read at all.
    {
        std::string square;
        for (int i = 0; i < 100; ++i) square += Le(uint16_t(int16_t(i < 50 ? 12000 : -12000)), 2);
        const uint32_t bytes = 40u << 20;
        std::string huge = "RIFF" + Le(36 + bytes, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) +
                           Le(kRate, 4) + Le(kRate * 2, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(bytes, 4);
        huge.reserve(huge.size() + bytes);
        while (huge.size() < 44 + bytes) huge += square;
        WriteFile(out.Dir() + "/huge.wav", huge);
    }
    const std::vector<std::string> bad = {
        "", out.Dir() + "/missing.wav", out.Dir() + "/text.wav",
        out.Dir() + "/truncated.wav", out.Dir(), out.Dir() + "/huge.wav",
    };

    double start, end, after;
    {
        TypeParam sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlaySounds());
        start = out.Mark();
        for (const std::string& path : bad) {
            sound.PlayWave(path);
            sound.PlayWave(path);  // the second time may come from a cache
        }
        out.Play(0.3);
        end = out.Mark();
        sound.PlayWave(good);
        out.Play(0.2);
        after = out.Mark();
    }
    out.Load();
    EXPECT_LT(out.Rms(start, end), 300.0);
    EXPECT_GT(out.Rms(end + kSlack / 2, after), 1000.0) << "a good effect after bad ones";
}

// Pipes named like a sound or a tune: the reader would wait for a writer.
TYPED_TEST(Effects, PipesAreRefusedAtOnce) {
    DiskOutput out;
    TypeParam sound("Zorvek test");
    ASSERT_TRUE(sound.CanPlaySounds());
    ExpectFifoRefusedPromptly(out.Dir() + "/pipe.wav", [&] {
        sound.PlayWave(out.Dir() + "/pipe.wav");
        return false;
    });
    ExpectFifoRefusedPromptly(out.Dir() + "/pipe.mid", [&] {
        sound.PlayMusic(out.Dir() + "/", "pipe.mid");
        return false;
    });
}

TYPED_TEST(Effects, AWaveReplacedOnDiskIsReloaded) {
    DiskOutput out;
    std::string path = out.Dir() + "/Select.wav";
    WriteTone(path, 0.2, 12000);
    double first, end;
    {
        TypeParam sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlaySounds());
        sound.PlayWave(path);
        out.Play(0.25);
        WriteTone(path, 0.3, 0);  // another length, so the file visibly changed
        first = out.Mark();
        sound.PlayWave(path);
        out.Play(0.25);
        end = out.Mark();
    }
    out.Load();
    EXPECT_LT(out.Rms(first + kSlack / 2, end), kSilence) << "the old sound came from the cache";
}

// Effects come in any rate, width and channel count a wave file may have;
// each plays as long as it lasts.
TYPED_TEST(Effects, OtherRatesAndWidthsPlayForTheirLength) {
    struct Case {
        int rate, channels, bits;
    };
    for (const Case c : {Case{22050, 2, 8}, Case{48000, 2, 16}, Case{11025, 1, 16}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " +
                     std::to_string(c.bits) + " bits");
        DiskOutput out;
        const std::string path = out.Dir() + "/tone.wav";
        WriteTone(path, 0.4, 12000, c.rate, c.channels, c.bits);
        double start, end;
        {
            TypeParam sound("Zorvek test");
            ASSERT_TRUE(sound.CanPlaySounds());
            start = out.Mark();
            sound.PlayWave(path);
            out.Play(0.8);
            end = out.Mark();
        }
        out.Load();
        // The first buffers may go out before the effect is queued.
        EXPECT_GT(out.Rms(start + kSlack, start + 0.35), 2000.0);
        EXPECT_LT(out.Rms(start + 0.4 + kSlack, end), kSilence) << "it played longer than it lasts";
    }
}

class SoundSDLMusic : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveSoundFont()) {
            GTEST_SKIP() << "no General MIDI soundfont installed";
        }
        WriteFile(out.Dir() + "/loop.mid", kLoopMidi);
        // A tune the synthesiser cannot loop hangs the mixer for good: fail
        // the test instead of waiting for that. Loading tunes takes a few
        // seconds under the sanitizers on a busy machine.
        alarm(30);
    }
    void TearDown() override { alarm(0); }
    DiskOutput out;
};

TEST_F(SoundSDLMusic, LoopsIsSilentWhilePausedResumesAndStopsAtOnce) {
    double play, pause, resume, stop, end;
    {
        SoundSDL sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlayMusic());
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.WaitForMusic();
        play = out.Mark();
        out.Play(1.4);
        pause = out.Mark();
        sound.PauseMusic();
        sound.PauseMusic();  // a second deactivation changes nothing
        out.Play(0.4);
        resume = out.Mark();
        sound.ResumeMusic();
        out.Play(0.7);
        stop = out.Mark();
        sound.PlayMusic(out.Dir() + "/", "");
        out.Play(0.35);
        end = out.Mark();
    }
    out.Load();
    double music = out.Rms(play, pause);
    double paused = out.Rms(pause + kSlack, resume);
    double resumed = out.Rms(resume + kSlack, stop);
    double stopped = out.Rms(stop + kSlack, end);
    std::printf("RMS music %.0f, paused %.1f, resumed %.0f, stopped %.1f\n", music, paused,
                resumed, stopped);
    EXPECT_GT(music, 300.0);
    EXPECT_GE(out.Attacks(play, pause, 800.0), 2) << "the tune did not start again at its end";
    EXPECT_LT(paused, kSilence);
    EXPECT_GT(resumed, 300.0);
    // Paused somewhere in a pass, it reaches the end within half a second
    // of resuming and starts over.
    EXPECT_GE(out.Attacks(resume, stop, 800.0), 1);
    EXPECT_LT(stopped, kSilence);
}

TEST_F(SoundSDLMusic, AMusicThatCannotBePlayedLeavesSilence) {
    WriteFile(out.Dir() + "/text.mid", "not a MIDI file");
    WriteFile(out.Dir() + "/truncated.mid", kTruncatedMidi);
    const std::vector<std::string> bad = {"missing.mid", "text.mid", "truncated.mid"};

    std::vector<double> marks;
    double restart, restarted;
    {
        SoundSDL sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlayMusic());
        for (const std::string& name : bad) {
            sound.PlayMusic(out.Dir() + "/", "loop.mid");
            sound.WaitForMusic();
            out.Play(0.2);
            marks.push_back(out.Mark());
            sound.PlayMusic(out.Dir() + "/", name);
            sound.WaitForMusic();
            out.Play(0.3);
            marks.push_back(out.Mark());
        }
        // Choosing a tune while the window is inactive starts it all the same.
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.PauseMusic();
        restart = out.Mark();
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.WaitForMusic();
        out.Play(0.4);
        restarted = out.Mark();
    }
    out.Load();
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i]);
        EXPECT_LT(out.Rms(marks[2 * i] + kSlack, marks[2 * i + 1]), kSilence);
    }
    EXPECT_GT(out.Rms(restart, restarted), 300.0);
}

// Tunes load on a thread of the player's own. Whatever the player asks
// while one loads, the last wish holds once it has loaded: no tune sounds
// after a stop, a pause holds for the tune that was still loading, and a
// player ended mid-load neither hangs nor crashes.
TEST_F(SoundSDLMusic, TheLastWishHoldsWhileATuneLoads) {
    WriteFile(out.Dir() + "/text.mid", "not a MIDI file");
    double stopped, stoppedEnd, paused, pausedEnd, resumedEnd, changed, changedEnd;
    {
        SoundSDL sound("Zorvek test");
        ASSERT_TRUE(sound.CanPlayMusic());
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.PlayMusic(out.Dir() + "/", "");
        sound.WaitForMusic();
        stopped = out.Mark();
        out.Play(0.6);
        stoppedEnd = out.Mark();

        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.PauseMusic();
        sound.WaitForMusic();
        paused = out.Mark();
        out.Play(0.6);
        pausedEnd = out.Mark();
        sound.ResumeMusic();
        out.Play(0.6);
        resumedEnd = out.Mark();

        // One tune replaced by one that cannot play, twice in a row.
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.PlayMusic(out.Dir() + "/", "text.mid");
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        sound.PlayMusic(out.Dir() + "/", "text.mid");
        sound.WaitForMusic();
        changed = out.Mark();
        out.Play(0.6);
        changedEnd = out.Mark();
    }
    out.Load();
    EXPECT_LT(out.Rms(stopped, stoppedEnd), kSilence) << "a tune stopped while loading played";
    EXPECT_LT(out.Rms(paused, pausedEnd), kSilence) << "a tune paused while loading played";
    EXPECT_GT(out.Rms(pausedEnd + kSlack, resumedEnd), 300.0) << "the paused tune did not resume";
    EXPECT_LT(out.Rms(changed + kSlack, changedEnd), kSilence) << "a replaced tune played";

    DiskOutput elsewhere;  // each player writes its output anew
    for (int i = 0; i < 3; ++i) {
        SoundSDL sound("Zorvek test");
        sound.PlayMusic(out.Dir() + "/", "loop.mid");
        if (i == 1) sound.PlayMusic(out.Dir() + "/", "loop.mid");
        if (i == 2) sound.PauseMusic();
    }
}

TEST(SoundSDLSoundFonts, OnlyASoundFontFileThatExistsEnablesMusic) {
    if (!HaveSoundFont()) {
        GTEST_SKIP() << "no General MIDI soundfont installed";
    }
    DiskOutput out;
    std::vector<std::string> fallback = DefaultSoundFonts();
    fallback.insert(fallback.begin(), out.Dir() + "/missing.sf2");
    struct Case {
        std::vector<std::string> fonts;
        bool music;
    };
    const Case cases[] = {
        {{}, false},
        {{out.Dir() + "/missing.sf2"}, false},
        {{out.Dir()}, false},  // a folder is no soundfont
        {fallback, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts.empty() ? "none" : c.fonts.front());
        SoundSDL sound("Zorvek test", c.fonts);
        EXPECT_TRUE(sound.CanPlaySounds());
        EXPECT_EQ(c.music, sound.CanPlayMusic());
    }
}

TYPED_TEST(Effects, WithoutADeviceReportsItCannotPlayAndEveryOperationIsHarmless) {
    DiskOutput fixtures;
    std::string wave = fixtures.Dir() + "/tone.wav";
    WriteTone(wave, 0.1, 8000);
    WriteFile(fixtures.Dir() + "/loop.mid", kLoopMidi);
    for (const char* driver : {"dummy", "zorvek-no-such-driver"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        TypeParam sound("Zorvek test");
        EXPECT_FALSE(sound.CanPlaySounds());
        EXPECT_FALSE(sound.CanPlayMusic());
        sound.PlayWave(wave);
        sound.PlayMusic(fixtures.Dir() + "/", "loop.mid");
        sound.PauseMusic();
        sound.ResumeMusic();
        sound.PlayMusic(fixtures.Dir() + "/", "");
    }
}

}  // namespace
