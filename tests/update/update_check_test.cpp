// Reading the update reply, and the check's request as a server on
// 127.0.0.1 receives it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "test_server.h"
#include "update/http_transfer.h"
#include "update/update_check.h"

namespace {

struct Parsed {
    bool ok;
    std::string version = "unchanged";
    std::vector<std::string> texts, digests;
};

// Starts from a version the parser would not produce from these replies, so a test can tell a
// version left alone from one that was set to empty.
Parsed Parse(const std::string& xml) {
    Parsed p{false, "unchanged", {}, {}};
    p.ok = ParseUpdateReply(xml, p.version, p.texts, p.digests);
    return p;
}

// Covers a file with site and digest, one without either, unknown elements at both levels and a
// CDATA text. The literal is split after \xa9 because the following d is a hex digit and would be
// taken into the escape.
const char kReply[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<zorvek-update version=\"4.2\">\n"
    " <file sha256=\"ab12\"><from site=\"mirror.example\">files/Ink.png</from><to>Tilesets/Ink.png</to>"
    "<copyright>Ink \xc3\xa9" "ditions</copyright></file>\n"
    " <news>ignored</news>\n"
    " <file><from>files/Tower.zvl</from><to>Layouts/Tower.zvl</to><note>ignored</note>"
    "<copyright><![CDATA[Zorvek & friends]]></copyright></file>\n"
    "</zorvek-update>\n";

}  // namespace

TEST(ReplyTest, FlatListInGroupsOfFour) {
    const Parsed p = Parse(kReply);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ("4.2", p.version);
    const std::vector<std::string> expected = {"mirror.example", "files/Ink.png", "Tilesets/Ink.png",
                                               "Ink \xc3\xa9" "ditions",
                                               "",               "files/Tower.zvl", "Layouts/Tower.zvl",
                                               "Zorvek & friends"};
    EXPECT_EQ(expected, p.texts);
    // Digests travel in a list of their own with one entry for each file, empty where the
    // attribute is missing.
    EXPECT_EQ((std::vector<std::string>{"ab12", ""}), p.digests);
}

TEST(ReplyTest, RefusedOrOddReplies) {
    // Root differing only in case, not XML, empty: refused, nothing touched.
    for (const char* bad : {"<Zorvek-update version=\"9\"><file/></Zorvek-update>", "not xml at all", "",
                            "<zorvek-update version=\"9\"><file>"}) {
        // The last reply breaks off after a valid root that names version 9. That version must not
        // get out, so results may be handed over only when the whole text has been read.
        const Parsed p = Parse(bad);
        EXPECT_FALSE(p.ok) << bad;
        EXPECT_EQ("unchanged", p.version) << bad;
        EXPECT_TRUE(p.texts.empty()) << bad;
    }
    // No version attribute: an empty version, never newer than the game's.
    const Parsed noVersion = Parse("<zorvek-update/>");
    EXPECT_TRUE(noVersion.ok);
    EXPECT_EQ("", noVersion.version);
    // to, from, copyright: the group comes out shifted and is left so.
    const Parsed shifted =
        Parse("<zorvek-update><file><to>Layouts/a.zvl</to><from site=\"s\">a.zvl</from>"
              "<copyright>c</copyright></file></zorvek-update>");
    // The site is put directly before the text of from, wherever that element stands.
    // GroupOfferedFiles takes the third text as the target, here a.zvl, and a bare name without a
    // folder is refused by SplitTargetPath.
    EXPECT_EQ((std::vector<std::string>{"Layouts/a.zvl", "s", "a.zvl", "c"}), shifted.texts);
}

// Writes the reply before each test but starts no server; the tests do that themselves, over plain
// HTTP or with a certificate. As a member, site outlives those local servers.
class CheckTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(site.Path() / "update/zorvek.php", kReply); }
    // Sends fixed title, platform and language values, which the header test looks for in the log.
    // The digests are dropped, as no test here needs them.
    bool Check(const std::string& url, std::string& version, std::vector<std::string>& texts,
               const std::atomic<bool>* cancel = nullptr) {
        std::vector<std::string> digests;
        return CheckForUpdate(url, texts, digests, "Zorvek 4.1d 2D", "Linux 6.1 64 bit Little endian", "Deutsch",
                              version, cancel);
    }
    TempFolder site;
};

TEST_F(CheckTest, RequestCarriesThePartsHeaders) {
    TestServer server(site.Path());
    ASSERT_TRUE(server.Running());
    std::string version;
    std::vector<std::string> texts;
    ASSERT_TRUE(Check(server.Base() + "/update/zorvek.php", version, texts));
    EXPECT_EQ(8u, texts.size());
    const auto requests = server.Requests();
    // One check makes exactly one request. The assertion has to stop the test here, since the next
    // line reads the first entry.
    ASSERT_EQ(1u, requests.size());
    const std::string& r = requests[0];
    // The log holds each request as JSON text, so the searches include the quotes and the space
    // after the colon exactly as written there.
    EXPECT_NE(std::string::npos, r.find("\"method\": \"GET\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"path\": \"/update/zorvek.php\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"version\": \"HTTP/1.0\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"Accept\": \"text/*\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"Accept-Language\": \"Deutsch\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"User-Agent\": \"Zorvek 4.1d 2D;Linux 6.1 64 bit Little endian\"")) << r;
    EXPECT_NE(std::string::npos, r.find("\"Host\": \"127.0.0.1:" + std::to_string(server.Port()))) << r;
}

TEST_F(CheckTest, FailuresLeaveVersionAndListAlone) {
    TestServer server(site.Path());
    ASSERT_TRUE(server.Running());
    // A reply over 1 MiB, an error status, a closed port.
    WriteBytes(site.Path() / "big.php",
               "<zorvek-update version=\"9\">" + std::string(kMaxReplyBytes, ' ') + "</zorvek-update>");
    // The big reply is well formed, but its padding alone is kMaxReplyBytes long and the tags push
    // it over the limit, so only its size can make it fail. The last address is spelled as
    // std::string because all entries of the list need one type.
    for (const std::string& url : {server.Base() + "/big.php", server.Base() + "/missing.php",
                                  std::string("http://127.0.0.1:1/update/zorvek.php")}) {
        std::string version = "unchanged";
        std::vector<std::string> texts;
        EXPECT_FALSE(Check(url, version, texts)) << url;
        EXPECT_EQ("unchanged", version) << url;
        EXPECT_TRUE(texts.empty()) << url;
    }
}

TEST_F(CheckTest, CancelEndsACheckTheServerNeverAnswers) {
    TestServer server(site.Path());
    ASSERT_TRUE(server.Running());
    std::atomic<bool> cancel{false};
    // Sets the flag from a second thread because Check blocks this one; the flag is atomic since
    // both threads use it.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    std::string version;
    std::vector<std::string> texts;
    // EXPECT and not ASSERT: leaving the test before the join below would destroy a running thread
    // object, which ends the whole program.
    EXPECT_FALSE(Check(server.Base() + "/hang", version, texts, &cancel));
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(CheckTest, HttpsNeedsATrustedCertificate) {
    std::string cert, key;
    ASSERT_TRUE(MakeCertificate(site.Path(), cert, key));
    TestServer server(site.Path(), cert, key);
    ASSERT_TRUE(server.Running());
    std::string version;
    std::vector<std::string> texts;
    // The same server and address are used twice, so the trusted certificate is the only
    // difference between refusal and success.
    EXPECT_FALSE(Check(server.Base() + "/update/zorvek.php", version, texts));
    SetTrustedCaFile(cert);
    EXPECT_TRUE(Check(server.Base() + "/update/zorvek.php", version, texts));
    SetTrustedCaFile("");
    EXPECT_EQ("4.2", version);
}
