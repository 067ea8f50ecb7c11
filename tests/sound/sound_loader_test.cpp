#include "sound/sound_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
