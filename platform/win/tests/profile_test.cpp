// The profile functions against the semantics programs rely on.
#include "platform/win/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/win/windows.h"
#include "tests/support/support.h"

namespace {

class Profile : public ::testing::Test {
  protected:
    void SetUp() override { setenv("ZINE_WINDIR", dir_.c_str(), 1); }
    void Write(const std::string& text) {
        std::ofstream(dir_ / "test.ini", std::ios::binary) << text;
    }
    std::string Read() { return tests::ReadAll(dir_ / "test.ini"); }
    tests::ScratchFolder scratch_{"profile"};
    std::filesystem::path dir_ = scratch_.path;
};

TEST_F(Profile, ReadsWithTheSystemsRules) {
    struct Case {
        const char* name;
        const char* file;  // null: no file at all
        const char* section;
        const char* key;
        int deflt;
        UINT want;
    };
    const Case cases[] = {
        {"plain", "[S]\r\nK=3\r\n", "S", "K", 9, 3},
        {"missing file", nullptr, "S", "K", 9, 9},
        {"missing section", "[T]\r\nK=3\r\n", "S", "K", 9, 9},
        {"missing key", "[S]\r\nL=3\r\n", "S", "K", 9, 9},
        {"case of section and key", "[sCREENsAVER]\r\nkey=4\r\n", "ScreenSaver", "KEY", 9, 4},
        {"blanks round names and value", "  [ S ]  \r\n  K  =  5  \r\n", "S", "K", 9, 5},
        {"LF only", "[S]\nK=6\n", "S", "K", 9, 6},
        {"no line end at the end", "[S]\r\nK=7", "S", "K", 9, 7},
        {"leading digits count", "[S]\r\nK=12abc\r\n", "S", "K", 9, 12},
        {"not a number", "[S]\r\nK=abc\r\n", "S", "K", 9, 0},
        {"empty value gives the default", "[S]\r\nK=\r\n", "S", "K", 9, 9},
        {"first of two", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", 9, 1},
        {"comment line", "[S]\r\n;K=1\r\nK=2\r\n", "S", "K", 9, 2},
        {"key of another section", "[T]\r\nK=1\r\n[S]\r\nL=2\r\n", "S", "K", 9, 9},
        {"negative", "[S]\r\nK=-1\r\n", "S", "K", 9, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "test.ini");
        if (c.file) Write(c.file);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, c.deflt, "test.ini"), c.want) << c.name;
    }
}

TEST_F(Profile, StringsKeepInnerBlanksAndLoseQuotes) {
    Write("[S]\r\nA =  two words  \r\nB=\"quoted \"\r\nU=\"abc\r\nV='x\"\r\n");
    char buf[32];
    EXPECT_EQ(GetPrivateProfileString("S", "A", "x", buf, sizeof buf, "test.ini"), 9u);
    EXPECT_STREQ(buf, "two words");
    GetPrivateProfileString("S", "B", "x", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "quoted ");
    // Quotes that do not match stay.
    GetPrivateProfileString("S", "U", "x", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "\"abc");
    GetPrivateProfileString("S", "V", "x", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "'x\"");
    GetPrivateProfileString("S", "C", "dflt", buf, sizeof buf, "test.ini");
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetPrivateProfileString("S", "A", "", buf, 4, "test.ini"), 3u);
    EXPECT_STREQ(buf, "two");
}

TEST_F(Profile, WritesInPlace) {
    struct Case {
        const char* name;
        const char* before;  // null: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"new file", nullptr, "S", "K", "1", "[S]\r\nK=1\r\n"},
        {"replace keeps the key's spelling and the other lines",
         "; top\r\n[s]\r\nkEy = 0\r\nL=2\r\n", "S", "KEY", "5", "; top\r\n[s]\r\nkEy=5\r\nL=2\r\n"},
        {"append a key at the end of its section", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "C",
         "3", "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n"},
        {"new section at the end", "[T]\r\nB=2\r\n", "S", "K", "1",
         "[T]\r\nB=2\r\n\r\n[S]\r\nK=1\r\n"},
        {"LF file comes back CR LF", "[S]\nA=1\n", "S", "A", "2", "[S]\r\nA=2\r\n"},
        {"delete a key", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", nullptr, "[S]\r\nB=2\r\n"},
        {"delete a section", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "S", nullptr, nullptr,
         "[T]\r\nB=2\r\n"},
        {"section name in any case", "[SCREENSAVER]\r\nA=1\r\n", "screensaver", "B", "2",
         "[SCREENSAVER]\r\nA=1\r\nB=2\r\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir_ / "test.ini");
        if (c.before) Write(c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini")) << c.name;
        EXPECT_EQ(Read(), c.after) << c.name;
    }
}

TEST_F(Profile, BareNamesLiveInTheWindowsDirectory) {
    EXPECT_EQ(win::ProfilePath("control.ini"), dir_.string() + "/control.ini");
    EXPECT_EQ(win::ProfilePath("/elsewhere/x.ini"), "/elsewhere/x.ini");
    setenv("ZINE_WINDIR", (dir_ / "made" / "here").c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", "new.ini"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "made" / "here" / "new.ini"));
}

}  // namespace
