// The settings table: what each variable refuses, what the readers make of
// the values it allows, and the documentation made from it.
#include "platform/pc/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace settings = pc::settings;

namespace {

// Every variable of the table unset for the test, as it was afterwards.
class Settings : public testing::Test {
  protected:
    // Each value is copied into saved_ before unsetenv, which may invalidate the pointer getenv
    // gave. A variable that was set but empty is saved too, since getenv returns null only for an
    // unset one.
    void SetUp() override {
        for (const settings::Setting& s : settings::Table()) {
            if (const char* v = std::getenv(s.name)) saved_.push_back({s.name, v});
            unsetenv(s.name);
        }
    }
    // Clears the whole table first, so that a variable a test left behind does not survive when it
    // was unset before; saved_ holds nothing for such a variable and the second loop would not
    // touch it.
    void TearDown() override {
        for (const settings::Setting& s : settings::Table()) unsetenv(s.name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// A wrong name is reported as a test failure, but a reference still has to be returned, so the
// caller goes on with the first entry. That needs a table with at least one entry.
const settings::Setting& Entry(const char* name) {
    for (const settings::Setting& s : settings::Table())
        if (std::strcmp(s.name, name) == 0) return s;
    ADD_FAILURE() << name << " is not in the table";
    return settings::Table().front();
}

TEST_F(Settings, BadValuesAreRefusedNamingTheValueAndWhatIsAllowed) {
    struct Case {
        const char* name;
        const char* value;
        // For a value that is refused only in company: ZINE_ROWS=50 is accepted alone in the
        // readers' test below, but refused here once ZINE_ADAPTER is mcga.
        const char* alsoName = nullptr;  // another setting the value is judged with
        const char* alsoValue = nullptr;
    };
    // Many values sit just outside a limit or carry something extra at the end: zoom 9 where 8 is
    // allowed, 1993-02-30 for a day that does not exist, "12:00:00x" for a time followed by a
    // stray letter. A parser that stops at the first character it cannot use would let the last
    // kind through.
    const Case cases[] = {
        {"ZINE_FRONTEND", "pixels"},
        {"ZINE_FRONTEND", "SDL"},
        {"ZINE_FRONTEND", "Window"},
        {"ZINE_TIME", "24:00:00"},
        {"ZINE_TIME", "12:00"},
        {"ZINE_TIME", "12:00:00x"},
        {"ZINE_DATE", "1979-12-31"},
        {"ZINE_DATE", "1993-02-30"},
        {"ZINE_DATE", "1993-12-20 "},
        {"ZINE_SHOT_ZOOM", "0"},
        {"ZINE_SHOT_ZOOM", "9"},
        {"ZINE_SHOT_ZOOM", "2x"},
        {"ZINE_ADAPTER", "hercules"},
        {"ZINE_ADAPTER", "none"},
        {"ZINE_ROWS", "30"},
        {"ZINE_ROWS", "43", "ZINE_ADAPTER", "cga"},
        {"ZINE_ROWS", "50", "ZINE_ADAPTER", "mcga"},
        {"ZINE_VIDEO_MODE", "0x14"},
        {"ZINE_VIDEO_MODE", "-1"},
        {"ZINE_VIDEO_MODE", "3h"},
        {"ZINE_DOS_FAULT", "bogus:1"},
        {"ZINE_DOS_FAULT", "read"},
        {"ZINE_DOS_FAULT", "read:0"},
        {"ZINE_DOS_FAULT", "read:70000"},
        {"ZINE_DOS_FAULT", "read:154:-1"},
        {"ZINE_DOS_FAULT", "read:154:x"},
        {"ZINE_DOS_FAULT", "read:154:1:2"},
        {"ZINE_CONSOLE", "yes"},
        {"ZINE_CONSOLE", "2"},
        {"ZINE_TIMER_MS", "0"},
        {"ZINE_TIMER_MS", "1001"},
        {"ZINE_TIMER_MS", "10ms"},
        {"ZINE_NUMCOLORS", "0"},
        {"ZINE_NUMCOLORS", "1"},
        {"ZINE_NUMCOLORS", "257"},
        {"ZINE_NUMCOLORS", "lots"},
        {"ZINE_WINDOWED", "true"},
        {"ZINE_SCREEN", "640"},
        {"ZINE_SCREEN", "63x480"},
        {"ZINE_SCREEN", "640x480x"},
        {"ZINE_SCREEN", "8193x100"},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + "=" + c.value;
        setenv(c.name, c.value, 1);
        if (c.alsoName) setenv(c.alsoName, c.alsoValue, 1);
        // The expected text is built from the table's own mustBe, so rewording an entry needs no
        // change here. ARefusalStaysOneLine spells one such message out in full.
        const std::string want =
            std::string(c.name) + " must be " + Entry(c.name).mustBe + ", not \"" + c.value + "\"";
        EXPECT_EQ(settings::Complaint(c.name), want) << label;
        // FirstComplaint can be compared with the same text because the fixture has unset
        // everything else, leaving this value as the one to complain about.
        EXPECT_EQ(settings::FirstComplaint(), want) << label;
        unsetenv(c.name);
        if (c.alsoName) {
            // Asked after c.name is unset, so the second setting is judged without the first. The
            // blame for rows 43 on a cga must fall on ZINE_ROWS, not on ZINE_ADAPTER.
            EXPECT_EQ(settings::Complaint(c.alsoName), "")
                << label << ": " << c.alsoName << " itself is good";
            unsetenv(c.alsoName);
        }
    }
}

TEST_F(Settings, ReadersGiveTheValuesAllowed) {
    struct Case {
        const char* name;
        const char* value;
        // Called after the loop has set the variable, not when the table is built. Several
        // settings appear twice with different values, so a reader that kept its first answer
        // would fail the second case.
        std::function<bool()> read;  // the reader answers what the value says
    };
    // Some expected values are worked out from the text: 23:59:59 is (23*3600 + 59*60 + 59) * 1000
    // = 86399000 ms, and "sdl" is read as "window". The adapter's name is taken in mixed case,
    // while the test above has "SDL" refused for the front end. A video mode may be written in hex
    // or decimal.
    const Case cases[] = {
        {"ZINE_FRONTEND", "terminal", [] { return settings::FrontEndName() == "terminal"; }},
        {"ZINE_FRONTEND", "sdl", [] { return settings::FrontEndName() == "window"; }},
        {"ZINE_SCRIPT", "keys.zs", [] { return settings::ScriptPath() == "keys.zs"; }},
        {"ZINE_TIME", "23:59:59", [] { return settings::StartTimeOfDayMs() == 86399000u; }},
        {"ZINE_TIME", "0:0:0", [] { return settings::StartTimeOfDayMs() == 0u; }},
        {"ZINE_DATE", "2000-02-29",
         [] {
             int y, m, d;
             settings::StartDate(y, m, d);
             return y == 2000 && m == 2 && d == 29;
         }},
        {"ZINE_SHOT_ZOOM", "8", [] { return settings::ShotZoom() == 8; }},
        {"ZINE_LPT1", "/tmp/lpt1", [] { return settings::PrinterPath() == "/tmp/lpt1"; }},
        {"ZINE_WINDIR", "/tmp/win", [] { return settings::WindowsDirectory() == "/tmp/win"; }},
        {"LENS_IMAGE", "pc.img", [] { return settings::MachineImagePath() == "pc.img"; }},
        {"ZINE_ADAPTER", "McGa", [] { return settings::DisplayAdapter() == pc::Adapter::Mcga; }},
        {"ZINE_ROWS", "50", [] { return settings::TextRows() == 50; }},
        {"ZINE_VIDEO_MODE", "0x12", [] { return settings::StartVideoMode() == 0x12; }},
        {"ZINE_VIDEO_MODE", "7", [] { return settings::StartVideoMode() == 7; }},
        {"ZINE_DOS_FAULT", "read:154",
         [] {
             // The third part may be left out and then counts as 0 good calls; close:5:3 below
             // gives all three: operation, error, good calls.
             settings::DosFault f = settings::StagedDosFault();
             return f.armed && f.op == pc::dos::FileOp::Read && f.error == 154 && f.goodCalls == 0;
         }},
        {"ZINE_DOS_FAULT", "close:5:3",
         [] {
             settings::DosFault f = settings::StagedDosFault();
             return f.armed && f.op == pc::dos::FileOp::Close && f.error == 5 && f.goodCalls == 3;
         }},
        {"ZINE_CONSOLE", "1", [] { return settings::HeadlessConsole(); }},
        {"ZINE_SHELL_RECORD", "shell.rec",
         [] { return settings::ShellRecordPath() == "shell.rec"; }},
        {"ZINE_TIMER_MS", "10", [] { return settings::TimerMs() == 10u; }},
        {"ZINE_NUMCOLORS", "16", [] { return settings::NumColors() == 16; }},
        {"ZINE_NUMCOLORS", "-1", [] { return settings::NumColors() == -1; }},
        {"ZINE_WINDOWED", "1", [] { return settings::Windowed(); }},
        {"ZINE_WINDOWED", "0", [] { return !settings::Windowed(); }},
        {"ZINE_SCREEN", "800x600",
         [] {
             int w = 0, h = 0;
             // ScreenSize must run before w and h are looked at; && guarantees that order.
             return settings::ScreenSize(w, h) && w == 800 && h == 600;
         }},
        {"ZINE_FONT", "/tmp/face.ttf",
         [] { return settings::DialogFontPath() == "/tmp/face.ttf"; }},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + "=" + c.value;
        setenv(c.name, c.value, 1);
        EXPECT_EQ(settings::Complaint(c.name), "") << label;
        EXPECT_TRUE(c.read()) << label;
        unsetenv(c.name);
    }
}

TEST_F(Settings, UnsetOrEmptyMeansTheDocumentedDefault) {
    // The unset pass has to come first: the second sets every variable to "" and leaves it so
    // until TearDown.
    for (bool empty : {false, true}) {
        const char* how = empty ? "empty" : "unset";
        if (empty)
            for (const settings::Setting& s : settings::Table()) setenv(s.name, "", 1);
        EXPECT_EQ(settings::FirstComplaint(), "") << how;
        // The readers and the table's Default column agree.
        EXPECT_EQ(settings::FrontEndName(), "") << how;
        EXPECT_EQ(settings::ScriptPath(), "") << how;
        // Noon, 12 * 3600000 = 43200000 ms after midnight, matching the 12:00:00 in the table.
        EXPECT_EQ(settings::StartTimeOfDayMs(), 12u * 3600000u) << how;
        EXPECT_STREQ(Entry("ZINE_TIME").byDefault, "12:00:00");
        int y, m, d;
        settings::StartDate(y, m, d);
        // Packs the date into one number, so that a single comparison covers it: 1993*10000 +
        // 12*100 + 20 = 19931220.
        EXPECT_EQ(y * 10000 + m * 100 + d, 19931220) << how;
        EXPECT_STREQ(Entry("ZINE_DATE").byDefault, "1993-12-20");
        EXPECT_EQ(std::to_string(settings::ShotZoom()), Entry("ZINE_SHOT_ZOOM").byDefault) << how;
        EXPECT_EQ(settings::PrinterPath(), "") << how;
        // rfind with position 0 tests for a prefix, so the Default column may say more after the
        // file name. The check of ZINE_NUMCOLORS below uses the same means.
        EXPECT_EQ(std::string(Entry("ZINE_LPT1").byDefault).rfind("lpt1.prn", 0), 0u);
        EXPECT_EQ(settings::WindowsDirectory(), "") << how;
        EXPECT_EQ(settings::MachineImagePath(), "") << how;
        EXPECT_STREQ(pc::AdapterName(settings::DisplayAdapter()), Entry("ZINE_ADAPTER").byDefault)
            << how;
        EXPECT_EQ(std::to_string(settings::TextRows()), Entry("ZINE_ROWS").byDefault) << how;
        // -1 stands for no mode chosen. It cannot be mistaken for a setting, as ZINE_VIDEO_MODE=-1
        // is refused.
        EXPECT_EQ(settings::StartVideoMode(), -1) << how;
        EXPECT_FALSE(settings::StagedDosFault().armed) << how;
        EXPECT_EQ(settings::HeadlessConsole() ? "1" : "0",
                  std::string(Entry("ZINE_CONSOLE").byDefault))
            << how;
        EXPECT_EQ(settings::ShellRecordPath(), "") << how;
        EXPECT_EQ(std::to_string(settings::TimerMs()), Entry("ZINE_TIMER_MS").byDefault) << how;
        EXPECT_EQ(std::string(Entry("ZINE_NUMCOLORS").byDefault)
                      .rfind(std::to_string(settings::NumColors()), 0),
                  0u)
            << how;
        EXPECT_EQ(settings::Windowed() ? "1" : "0", std::string(Entry("ZINE_WINDOWED").byDefault))
            << how;
        // Both start at 1 rather than 0, so a reader that cleared them while answering false would
        // be caught by the product below.
        int w = 1, h = 1;
        EXPECT_FALSE(settings::ScreenSize(w, h)) << how;
        EXPECT_EQ(w * h, 1) << how << ": the size asked for stays";
        EXPECT_EQ(settings::DialogFontPath(), "") << how;
    }
}

TEST(SettingsTable, EveryEntryIsComplete) {
    for (const settings::Setting& s : settings::Table()) {
        EXPECT_TRUE(std::strncmp(s.name, "ZINE_", 5) == 0 || std::strcmp(s.name, "LENS_IMAGE") == 0)
            << s.name;
        for (const char* text : {s.mustBe, s.byDefault, s.programs, s.description}) {
            // An ASSERT, since strlen and strchr must not be given a null pointer. It ends the
            // whole test, so entries after a null text are not looked at in that run.
            ASSERT_NE(text, nullptr) << s.name;
            EXPECT_GT(std::strlen(text), 0u) << s.name;
            EXPECT_EQ(std::strchr(text, '|'), nullptr)
                << s.name << ": a | would break the Markdown table";
        }
        EXPECT_NE(s.good, nullptr) << s.name;
    }
}

TEST_F(Settings, ARefusalStaysOneLine) {
    // The newline and the tab each come out as one question mark, which keeps the message on a
    // single line and the value at its four characters.
    setenv("ZINE_ROWS", "2\n5\t", 1);
    EXPECT_EQ(
        settings::Complaint("ZINE_ROWS"),
        "ZINE_ROWS must be 25, 43 or 50 (43 and 50 with ZINE_ADAPTER ega or vga), not \"2?5?\"");
}

TEST(SettingsTable, AdapterNamesRoundTrip) {
    for (pc::Adapter a : {pc::Adapter::Mda, pc::Adapter::Cga, pc::Adapter::Mcga, pc::Adapter::Ega,
                          pc::Adapter::Vga}) {
        // Starts as None, which is not among the adapters tried, so a ParseAdapter that returned
        // true without storing a result would fail the comparison.
        pc::Adapter back = pc::Adapter::None;
        EXPECT_TRUE(pc::ParseAdapter(pc::AdapterName(a), back)) << pc::AdapterName(a);
        EXPECT_EQ(back, a);
    }
    pc::Adapter a = pc::Adapter::Cga;
    EXPECT_TRUE(pc::ParseAdapter("EGA", a));
    EXPECT_EQ(a, pc::Adapter::Ega);
    // The one name that does not go both ways: AdapterName gives "none" for None, but ParseAdapter
    // refuses it.
    EXPECT_FALSE(pc::ParseAdapter("none", a)) << "no machine is configured without an adapter";
    EXPECT_FALSE(pc::ParseAdapter("hercules", a));
    EXPECT_STREQ(pc::AdapterName(pc::Adapter::None), "none");
}

TEST(SettingsTable, TheDocumentationIsMadeFromIt) {
    // Opened in binary so that the comparison is byte for byte; a changed line end or trailing
    // blank counts as a difference too.
    std::ifstream in(std::string(ZINE_SOURCE_DIR) + "/docs/settings.md", std::ios::binary);
    ASSERT_TRUE(in) << "docs/settings.md is missing; tools/settings-doc.sh makes it";
    std::stringstream doc;
    doc << in.rdbuf();
    EXPECT_EQ(doc.str(), settings::Markdown())
        << "docs/settings.md and the table in platform/pc/settings.cpp differ; run "
           "tools/settings-doc.sh";
}

TEST(SettingsTable, NothingElseReadsThem) {
    // Outside the tests, getenv is called only here, with the name given
    // by the table, or elsewhere for a host variable named in the call.
    namespace fs = std::filesystem;
    const fs::path root = ZINE_SOURCE_DIR;
    // A new top folder with sources must be added here to be searched. Renaming or removing a
    // listed one makes the iterator throw, which fails the test.
    for (const char* top : {"game", "helpfront", "memreport", "platform", "saver", "shell"}) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / top)) {
            // Taken relative to the root, so that a source tree which itself lies below a folder
            // called tests does not have all its files skipped by the "/tests/" check.
            const std::string path = fs::relative(e.path(), root).string();
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h") ||
                path.find("/tests/") != std::string::npos || path == "platform/pc/settings.cpp")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string src = text.str();
            // A plain text search: a call inside a comment or a string is found as well. Going on
            // from at + 1 finds every call in the file.
            for (size_t at = src.find("getenv("); at != std::string::npos;
                 at = src.find("getenv(", at + 1)) {
                // Skips the 7 characters of "getenv(" and keeps up to 20 of what follows. Should
                // the file end there, arg is empty and arg[0] is the null character, which counts
                // as no quote.
                const std::string arg = src.substr(at + 7, 20);
                // Passes only a quoted name outside the two prefixes: getenv("HOME") is accepted,
                // getenv("ZINE_ROWS") is not, and neither is getenv(name), where the text does not
                // show which variable is read.
                const bool hostName =
                    arg[0] == '"' && arg.rfind("\"ZINE_", 0) != 0 && arg.rfind("\"LENS_", 0) != 0;
                EXPECT_TRUE(hostName) << path << " reads getenv(" << arg
                                      << "...; settings.h has a reader for each setting";
            }
        }
    }
}

}  // namespace
