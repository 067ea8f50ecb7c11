#include "sound/sound_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "disk_output.h"

// Without its module the game must still get a player: a silent one.
TEST(SoundLoader, MissingModuleGivesASilentPlayer) {
    std::unique_ptr<Sound> player = LoadSoundPlayer("/nonexistent-folder", "Zorvek");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->CanPlaySounds());
    EXPECT_FALSE(player->CanPlayMusic());
    player->PlayWave("/nonexistent.wav");
    player->PlayMusic("/nonexistent/", "none.mid");
}

TEST(SoundLoader, ProgramFolderIsTheFolderOfThisProgram) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
}

// A build tree has the module beside the program; an installed program has
// it in its private library folder, ../lib/zorvek.
TEST(SoundLoader, ModuleBesideTheProgramElseInTheInstalledLibraryFolder) {
    char pattern[] = "/tmp/zorvek-module-XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string build = root + "/build/bin/", installed = root + "/usr/bin";
    ASSERT_EQ(std::system(("mkdir -p " + build + " " + installed + " && touch " + build + kSoundModuleName).c_str()), 0);
    EXPECT_EQ(SoundModuleFolder(build), build);
    EXPECT_EQ(SoundModuleFolder(installed), installed + "/../lib/zorvek/");
    std::system(("rm -rf " + root).c_str());
}

namespace {

bool Loaded(const char* module) {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find(module) != std::string::npos;
}

}  // namespace

// The game's player as the programs load it. Effects play through the small
// module; the first tune loads the music module, whose player then plays
// the tune and the effects, and stops the tune when asked.
TEST(SoundLoader, TheMusicModuleComesWithTheFirstTuneAndTakesOverTheEffects) {
    using namespace sound_test;
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    DiskOutput out;
    const std::string tone = out.Dir() + "/tone.wav";
    WriteTone(tone, 0.3, 12000);
    WriteFile(out.Dir() + "/loop.mid", kLoopMidi);

    std::unique_ptr<Sound> player = LoadSoundPlayer(ZORVEK_MODULE_DIR, "Zorvek test");
    ASSERT_TRUE(player->CanPlaySounds());
    EXPECT_TRUE(player->CanPlayMusic());
    EXPECT_TRUE(Loaded(kSoundModuleName));
    player->PlayMusic(out.Dir() + "/", "");  // what the game asks when no tune is set
    player->PlayWave(tone);
    out.Play(0.4);
    EXPECT_FALSE(Loaded(kMusicModuleName)) << "the music module came without a tune";

    // The music player opens a device of its own, which writes elsewhere.
    out.Redirect("music.raw");
    player->PlayMusic(out.Dir() + "/", "loop.mid");
    for (int i = 0; i < 200 && !Loaded(kMusicModuleName); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Loaded(kMusicModuleName));
    out.Play(1.5);
    const double music = out.Mark();
    player->PlayWave(tone);
    out.Play(0.3);
    const double effect = out.Mark();
    player->PlayMusic(out.Dir() + "/", "");
    out.Play(0.3);
    const double stopped = out.Mark();
    out.Play(0.4);
    const double end = out.Mark();
    EXPECT_TRUE(player->CanPlayMusic());
    player.reset();

    out.Load();
    EXPECT_GT(out.Rms(music - 1.0, music), 300.0) << "no tune";
    EXPECT_GT(out.Rms(music + kSlack, effect), 3000.0) << "no effect once the music player took over";
    EXPECT_LT(out.Rms(stopped + kSlack, end), kSilence) << "the tune did not stop";
}
