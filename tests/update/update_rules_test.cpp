// The toolkit-free rules of the update: versions, header values, the groups
// of four texts, addresses and the places a file may be stored.

#include <gtest/gtest.h>

#include "update/sha256.h"
#include "update/update_rules.h"

// Versions are compared as text, character by character, not as numbers: 4.10 is not newer than
// 4.1d because 0 sorts before d. 4.1da is newer since it continues 4.1d, and an empty version is
// never newer.
TEST(VersionTest, ComparesAgainstTheGamesVersionIgnoringCase) {
    const struct {
        const char* reply;
        bool newer;
    } cases[] = {
        {"4.1e", true}, {"4.2", true}, {"4.1da", true}, {"4.1D", false},
        {"4.1c", false}, {"4.10", false}, {"4.1d", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.newer, IsVersionLower("4.1d", c.reply)) << c.reply;
    // The shorter of two texts where one begins the other is the lower one.
    EXPECT_FALSE(IsVersionLower("4.1da", "4.1d"));
}

TEST(RequestTest, HeadersCarryLanguageNameAndTitleWithPlatform) {
    const struct {
        const char* file;
        const char* name;
    } names[] = {{"Deutsch.txt", "Deutsch"}, {"Deutsch", "Deutsch"}, {".txt", ".txt"}, {"a.b.txt", "a.b"}};
    // Only the last .txt is cut off, so a.b.txt becomes a.b. The name .txt stays whole, as cutting
    // it would leave no language name at all.
    for (const auto& n : names) EXPECT_EQ(n.name, LanguageName(n.file)) << n.file;

    const std::vector<std::string> expected = {"Accept: text/*", "Accept-Language: Deutsch",
                                               "User-Agent: Zorvek 4.1d 2D;Linux 6.1 64 bit Little endian"};
    EXPECT_EQ(expected, UpdateRequestHeaders("Zorvek 4.1d 2D", "Linux 6.1 64 bit Little endian", "Deutsch"));
}

TEST(OfferTest, GroupsOfFourWithTheirDigests) {
    const std::vector<std::string> texts = {"", "a.zvl", "Layouts/a.zvl", "us", "s", "b.png", "Tilesets/b.png",
                                            "them", "left", "over"};
    // Ten texts make two groups of four with two left over. There is just one digest, so the
    // second file gets an empty one instead of reading past the end of the list.
    const auto files = GroupOfferedFiles(texts, {"abc"});
    ASSERT_EQ(2u, files.size());  // the trailing half group is dropped
    EXPECT_EQ("Layouts/a.zvl", files[0].targetPath);
    EXPECT_EQ("abc", files[0].sha256);
    EXPECT_EQ("s", files[1].site);
    EXPECT_EQ("them", files[1].copyright);
    EXPECT_EQ("", files[1].sha256);
}

TEST(OfferTest, FileAddressTakesTheSchemeOfTheUpdateAddress) {
    OfferedFile file{"", "files/a.zvl", "Layouts/a.zvl", "", ""};
    EXPECT_EQ("https://up.example:8443/files/a.zvl",
              OfferedFileUrl("https://up.example:8443/update/zorvek.php", file));
    file.site = "mirror.example";
    // A site replaces the host, but the scheme still follows the update address, so an update over
    // https does not fetch its files over http.
    EXPECT_EQ("https://mirror.example/files/a.zvl", OfferedFileUrl("https://up.example/update/zorvek.php", file));
    EXPECT_EQ("http://mirror.example/files/a.zvl", OfferedFileUrl("http://up.example/update/zorvek.php", file));
}

TEST(OfferTest, UpdateAddressFromTheEnvironmentWins) {
    setenv("ZORVEK_UPDATE_URL", "http://127.0.0.1:1/update/zorvek.php", 1);
    EXPECT_EQ("http://127.0.0.1:1/update/zorvek.php", UpdateUrl());
    // The second call must see the change, so the address has to be looked up on each call and not
    // remembered from the first. The variable is also gone for later tests.
    unsetenv("ZORVEK_UPDATE_URL");
    EXPECT_NE(std::string::npos, UpdateUrl().find("/update/zorvek.php"));
}

// A target is one known folder, one slash and one plain name whose last extension fits that
// folder. Case counts in the folder, so layouts/x.zvl is refused, but not in the extension, so
// Sea.JPG passes. Sounds/x.wav.sh fails because sh is what counts, Layouts/x.png because png
// belongs to other folders, and Layouts/.zvl because the name starts with a dot.
TEST(TargetPathTest, OnlyPlainNamesOfTheDataFoldersWithTheirExtensions) {
    const struct {
        const char* target;
        bool allowed;
    } cases[] = {
        {"Layouts/Tower.zvl", true},      {"Tilesets/Ink.png", true},     {"Backgrounds/Sea.JPG", true},
        {"Textures/Side.tga", true},      {"Sounds/Gong.wav", true},      {"Sounds/Tune.mid", true},
        {"Language/Suomi.txt", true},     {"Language/Suomi.zip", true},   {"../x.zvl", false},
        {"/etc/x", false},                {"Layouts/../../x", false},     {"Tilesets/.hidden.png", false},
        {"Unknown/x.png", false},         {"Layouts/a/b.zvl", false},     {"Layouts/", false},
        {"Layouts/..", false},            {"Layouts/.zvl", false},        {"Layouts/x.png", false},
        {"layouts/x.zvl", false},         {"Layouts\\x.zvl", false},      {"Layouts/a\\b.zvl", false},
        {"Layouts/a\nb.zvl", false},      {"Tower.zvl", false},           {"", false},
        {"Sounds/x.wav.sh", false},       {"Layouts//x.zvl", false},
    };
    for (const auto& c : cases) {
        std::string folder, name;
        EXPECT_EQ(c.allowed, SplitTargetPath(c.target, folder, name)) << c.target;
    }
    std::string folder, name;
    // On success the two parts come back without the slash between them.
    ASSERT_TRUE(SplitTargetPath("Layouts/Tower.zvl", folder, name));
    EXPECT_EQ("Layouts", folder);
    EXPECT_EQ("Tower.zvl", name);
}

TEST(Sha256Test, KnownDigests) {
    // The lengths matter: 0 bytes tests padding alone, 3 bytes fit one block, and 56 bytes leave
    // too little room for the 9 bytes that padding needs at least (56 + 9 = 65, above 64), so a
    // second block is required. The million bytes run through many blocks.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        Sha256 whole;
        whole.Add(c.input.data(), c.input.size());
        EXPECT_EQ(c.digest, whole.HexDigest()) << c.input.size();
        // Fed in uneven pieces, as a transfer delivers it.
        Sha256 pieces;
        // The steps run 1, 3, 7, 15, 31, 63, 30 and so on, never above 97, so pieces end at
        // varying places within the 64-byte blocks. The position moves by the old step before the
        // next one is worked out, and the last piece is cut to what is left. For empty input
        // nothing is added.
        for (std::size_t at = 0, step = 1; at < c.input.size(); at += step, step = step * 2 % 97 + 1)
            pieces.Add(c.input.data() + at, std::min(step, c.input.size() - at));
        EXPECT_EQ(c.digest, pieces.HexDigest()) << c.input.size();
    }
    // Case is ignored, so a reply may give its digests in capitals, but the lengths must agree: a
    // digest that is only the beginning of the other does not match.
    EXPECT_TRUE(SameDigest("BA7816BF", "ba7816bf"));
    EXPECT_FALSE(SameDigest("ba7816bf", "ba7816b"));
}
