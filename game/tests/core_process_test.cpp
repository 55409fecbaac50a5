// The pyrocat program itself, run as a child: its informational switches,
// exit status, scripted runs to their end, and the start from the menu
// shell. Each run works in a fresh folder holding a copy of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/front/common/png.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

using tests::ReadAll;

// A folder with pyrocat and its texts, removed at the end.
struct Folder {
    tests::ScratchFolder scratch{"pyrocat-test"};
    fs::path dir = scratch.path;
    Folder() {
        const fs::path bin = Env("ZINE_BIN");
        for (const char* f : {"pyrocat", "PYROCAT.HLP", "PYROCAT.WAR"})
            if (fs::exists(bin / f)) fs::copy_file(bin / f, dir / f);
    }
};

using Result = tests::RunResult;

// Runs `command` (program and switches, fixed strings of the test) in the
// folder with a clean environment plus `env`.
Result RunIn(const Folder& f, const std::string& env, const std::string& command) {
    return tests::RunCommand("cd '" + f.dir.string() + "' && env -i PATH=/usr/bin:/bin " + env +
                             " " + command);
}

std::string Scenario(const char* name) {
    // Beside this file; ZINE_SOURCE when the tree has moved since the build.
    fs::path dir = fs::path(__FILE__).parent_path() / "scenarios";
    if (!Env("ZINE_SOURCE").empty())
        dir = fs::path(Env("ZINE_SOURCE")) / "game/core/tests/scenarios";
    return (dir / name).string();
}

std::string Headless(const char* script) {
    return "ZINE_FRONTEND=headless ZINE_SCRIPT='" + Scenario(script) + "'";
}

// A screen dump read back by its pixels (ZINE_SHOT_ZOOM unset: one pixel a
// pixel).
struct Shot {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + size_t(x)]; }
};

Shot ReadShot(const fs::path& png) {
    front::Picture picture;
    std::string error;
    EXPECT_TRUE(front::ReadPng(png.string(), picture, error)) << error;
    return Shot{uint32_t(picture.width), uint32_t(picture.height), picture.rgb};
}

std::set<uint32_t> Colors(const fs::path& png) {
    const Shot shot = ReadShot(png);
    return std::set<uint32_t>(shot.rgb.begin(), shot.rgb.end());
}

// Squares of the shaft (columns 0..8, rows 0..13) that are not all black.
int TakenSquares(const Shot& shot) {
    int n = 0;
    for (int row = 0; row <= 13; ++row)
        for (int col = 0; col <= 8; ++col) {
            bool lit = false;
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 11; ++x)
                    lit |= shot.At(111 + 11 * col + x, 31 + 11 * row + y) != 0;
            n += lit;
        }
    return n;
}

// The shaft and chimney of a dump, for comparing two of them.
std::vector<uint32_t> ShaftPixels(const Shot& shot) {
    std::vector<uint32_t> p;
    for (int y = 9; y <= 184; ++y)
        for (int x = 111; x <= 209; ++x) p.push_back(shot.At(x, y));
    return p;
}

TEST(CoreProcess, InformationalSwitches) {
    const std::string usage =
        "\n           PYROCATACLYSM\n                1.10\n\n"
        " /?       - command line information\n /VER     - version information\n"
        " /NOMOUSE - run without mouse support\n /E       - force EGA graphics\n"
        " /C       - force CGA graphics\n";
    const std::string version = "PYROCATACLYSM   Version 1.10   Revision 7\n";
    struct Case {
        const char* switches;
        std::string out;
    } cases[] = {
        {"/?", usage},      {"/ver", version},    {"/E /?", usage},
        {"/? /VER", usage}, {"/VER /?", version},
    };
    Folder f;
    for (const Case& c : cases) {
        // No display and no script: these need neither.
        Result r = RunIn(f, "", std::string("./pyrocat ") + c.switches);
        EXPECT_EQ(r.code, 1) << c.switches;
        EXPECT_EQ(r.out, c.out) << c.switches;
    }
}

TEST(CoreProcess, WithoutDisplayOrScriptItSaysSo) {
    Folder f;
    Result r = RunIn(f, "", "./pyrocat");
    EXPECT_EQ(r.code, 1) << "pyrocat(6): 1 without a display";
    EXPECT_EQ(r.err, "pyrocat: no display to show the window on; set DISPLAY to the X display\n");
    EXPECT_EQ(r.out, "");
}

TEST(CoreProcess, ScriptedRunsEndWithStatusOne) {
    struct Case {
        const char* script;
        const char* switches;
        const char* shot;
    } cases[] = {
        {"quit_from_idle.txt", "", "title.png"},
        {"quit_from_idle.txt", "/NOMOUSE /C", "title.png"},
        {"lost_try_again_no.txt", "", "try-again.png"},
        {"restart_yes.txt", "", "idle.png"},
    };
    for (const Case& c : cases) {
        Folder f;
        Result r = RunIn(f, Headless(c.script), std::string("./pyrocat ") + c.switches);
        EXPECT_EQ(r.code, 1) << c.script << " " << c.switches << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.script;
        EXPECT_TRUE(fs::exists(f.dir / c.shot)) << c.script << ": " << r.err;
        EXPECT_FALSE(fs::exists(f.dir / "PYROCAT.HGH")) << c.script << ": the table did not change";
    }
}

TEST(CoreProcess, DisplayKindFromSwitchesAndTheMenuShell) {
    const fs::path shell = fs::path(Env("ZINE_BIN")) / "zineshell";
    struct Case {
        const char* name;
        std::string command;
        bool cga;
    } cases[] = {
        {"/E", "./pyrocat /E", false},
        {"/C", "./pyrocat /C", true},
        {"/TOVU without a shell: the switch decides", "./pyrocat /TOVU /E", false},
        {"the shell's CGA mode beats /E",
         "'" + shell.string() + "' --record rec.bin --display 2 ./pyrocat /E", true},
        {"the shell's EGA mode beats /C",
         "'" + shell.string() + "' --record rec.bin --display 3 ./pyrocat /C", false},
    };
    for (const Case& c : cases) {
        if (c.command[0] == '\'' && !fs::exists(shell)) {
            ADD_FAILURE() << "zineshell is not built";
            continue;
        }
        Folder f;
        Result r = RunIn(f, Headless("quit_from_idle.txt"), c.command);
        EXPECT_EQ(r.code, 1) << c.name << ": " << r.err;
        std::set<uint32_t> colors = Colors(f.dir / "title.png");
        if (c.cga)
            EXPECT_LE(colors.size(), 4u) << c.name;
        else
            EXPECT_GT(colors.size(), 4u) << c.name;
    }
}

}  // namespace

namespace {

TEST(CoreProcess, ABadScoreFileEndsWithItsRunTimeError) {
    Folder f;
    {
        std::ofstream hgh(f.dir / "PYROCAT.HGH", std::ios::binary);
        hgh << "many\r\nHoser\r\n";
    }
    Result r = RunIn(f, Headless("quit_from_idle.txt"), "./pyrocat");
    EXPECT_EQ(r.code, 106);
    EXPECT_EQ(r.out, "Runtime error 106: Invalid numeric format.\n");
    EXPECT_FALSE(fs::exists(f.dir / "title.png")) << "it ends before graphics start";
}

}  // namespace

namespace {

TEST(CoreProcess, AGraphicsFailureEndsInTextModeWithStatusOne) {
    Folder f;
    // A monochrome card cannot show the 16-colour mode "/E" asks for.
    Result r = RunIn(f, "ZINE_ADAPTER=mda " + Headless("quit_from_idle.txt"), "./pyrocat /E");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.rfind("Graphics error encountered: ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line";
    EXPECT_FALSE(fs::exists(f.dir / "title.png"));
}

}  // namespace

namespace {

TEST(CoreProcess, GodLevelSevenStartsWithTwentyTwoFlames) {
    Folder f;
    Result r = RunIn(f, Headless("god_level_seven.txt"), "./pyrocat");
    EXPECT_EQ(r.code, 1) << r.err;
    // Right after the start box the piece is still in the chimney: every
    // taken square of the shaft is a flame.
    EXPECT_EQ(TakenSquares(ReadShot(f.dir / "level-1.png")), 4);
    EXPECT_EQ(TakenSquares(ReadShot(f.dir / "level-7.png")), 22);
}

TEST(CoreProcess, PauseHoldsTheShaftStill) {
    Folder f;
    Result r = RunIn(f, Headless("pause_and_resume.txt"), "./pyrocat /NOMOUSE");
    EXPECT_EQ(r.code, 1) << r.err;
    const auto before = ShaftPixels(ReadShot(f.dir / "before-pause.png"));
    const auto paused = ShaftPixels(ReadShot(f.dir / "paused.png"));
    const auto stillPaused = ShaftPixels(ReadShot(f.dir / "still-paused.png"));
    const auto resumed = ShaftPixels(ReadShot(f.dir / "resumed.png"));
    EXPECT_EQ(before, paused) << "the piece stayed where it was";
    EXPECT_EQ(paused, stillPaused) << "nothing moved during the pause";
    EXPECT_NE(stillPaused, resumed) << "after R the piece falls on";
}

}  // namespace

namespace {

TEST(CoreProcess, WithoutAMouseTheTitleShowsAKeyPrompt) {
    for (bool mouse : {true, false}) {
        Folder f;
        Result r = RunIn(f, Headless("quit_from_idle.txt"),
                         mouse ? "./pyrocat /E" : "./pyrocat /E /nomouse");
        EXPECT_EQ(r.code, 1) << r.err;
        const Shot shot = ReadShot(f.dir / "title.png");
        // The Continue button's grey face at (135,137), 50x13.
        int grey = 0;
        for (int y = 139; y < 148; ++y)
            for (int x = 137; x < 183; ++x) grey += shot.At(x, y) == 0xAAAAAA;
        if (mouse)
            EXPECT_GT(grey, 200) << "the Continue button";
        else
            EXPECT_EQ(grey, 0) << "no button, the prompt instead";
    }
}

}  // namespace
