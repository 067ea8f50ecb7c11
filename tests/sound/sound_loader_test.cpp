#include "sound/sound_loader.h"

#include <gtest/gtest.h>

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
