#pragma once

// Shared by the core and shell tests: a throw-away pair of application and
// user folders, a view without a canvas and a sound player that records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/zorvek.h"
#include "test_files.h"

// A view that draws nothing and counts what the core asks of it.
class TestView : public Zorvek {
public:
    TestView() {
#if defined(ZORVEK_3D)
        title += " GL";
#else
        title += " 2D";
#endif
    }
    void RebuildScene() override { ++rebuilds; }
    void Redraw() override { ++redraws; }
    void ReadViewSetting(const std::string& key, const std::string& value) override {
        viewLines.push_back(key + "|" + value);
    }
    void WriteViewSettings(std::string& text) override { text += viewSection; }

    int rebuilds = 0;
    int redraws = 0;
    std::vector<std::string> viewLines;
    std::string viewSection;
};

// Plays nothing; remembers the files it was asked to play.
class RecordingSound : public Sound {
public:
    RecordingSound(bool sounds = true, bool music = true) : sounds_(sounds), music_(music) {}
    bool CanPlaySounds() override { return sounds_; }
    bool CanPlayMusic() override { return music_; }
    void PlayWave(const std::string& path) override { waves.push_back(path); }
    void PlayMusic(const std::string& folder, const std::string& name) override { music.push_back(folder + name); }

    std::vector<std::string> waves;
    std::vector<std::string> music;

private:
    bool sounds_, music_;
};

// app/ with the data folders, user/ for settings, scores and saved games.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvek-core-XXXXXX";
        root = mkdtemp(pattern);
        app = root / "app";
        user = root / "user";
        for (const char* folder : {"Tilesets", "Language", "Layouts", "Sounds", "Backgrounds", "Textures"})
            std::filesystem::create_directories(app / folder);
        core = std::make_unique<TestView>();
        ASSERT_TRUE(core->SetupPaths(app.string(), user.string()));
    }
    void TearDown() override {
        core->Shutdown();
        std::filesystem::remove_all(root);
    }

    // The default data files, empty: the checks only ask whether they open.
    void AddDefaultData() {
        for (const char* file : {"Layouts/Default.zvl", "Tilesets/Numbers.png", "Backgrounds/Fujiyama.jpg",
                                 "Textures/Side_Wood.png", "Sounds/Select.wav", "Sounds/Remove.wav",
                                 "Sounds/Beside.wav"})
            WriteFile(app / file, "x");
        WriteFile(app / "Language/English.txt", "NEW_GAME \"New game\"\nMesWriteError \"cannot be written\"\n");
    }

    std::filesystem::path root, app, user;
    std::unique_ptr<TestView> core;
};
