// whirl run as a display mode of the desktop's screen saver, headless: the
// switches the screen saver writes, the settings they stand in for, and no
// input ending it. (Drawing into a real window of another process is
// display_mode_check.sh, under Xvfb.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/front/common/png.h"
#include "tests/support/support.h"

namespace {

struct WhirlRun {
    int code;
    std::string err;
    int drawn;  // pixels that are not black in the last screen dump
};

// Runs whirl headless with `switches` and a script that sends keys, clicks
// and pointer moves for three seconds, then dumps the screen.
WhirlRun RunWhirl(const tests::ScratchFolder& folder, const std::string& switches) {
    const std::string shot = (folder.path / "screen.png").string();
    std::remove(shot.c_str());
    const std::string script =
        folder.Write("script.txt",
                     "wait 1000\nkey Esc a Enter\nmove 300 200\nclick 10 10\n"
                     "wait 2000\nshot " +
                         shot + "\n");
    tests::RunResult r = tests::RunCommand("ZINE_FRONTEND=headless ZINE_SCRIPT=" + script +
                                           " ZINE_WINDIR=" + (folder.path / "windows").string() +
                                           " " + std::getenv("ZINE_BIN") + "/whirl " + switches);
    WhirlRun run{r.code, r.err, -1};
    front::Picture picture;
    std::string error;
    if (front::ReadPng(shot, picture, error)) {
        run.drawn = 0;
        for (uint32_t c : picture.rgb) run.drawn += c != 0;
    }
    return run;
}

TEST(DisplayMode, DrawsWithTheSettingsGivenAndNoInputEndsIt) {
    tests::ScratchFolder folder("zine-mode");
    // The saver's own settings say Blank; the switches win for the run only.
    const std::string ini = "[ScreenSaver.Whirligram]\r\nModuleIndex=1\r\n";
    std::filesystem::create_directories(folder.path / "windows");
    folder.Write("windows/control.ini", ini);
    struct Case {
        const char* switches;
        bool curves;
    };
    const Case cases[] = {
        {"-root", false},
        {"--root --module 2 --pause 1", true},
        {"-window-id 0x2a00007 -module 5 -speed 3", true},
        {"-root -module 1", false},
    };
    for (const Case& c : cases) {
        WhirlRun run = RunWhirl(folder, c.switches);
        // 125: the script ran out with the saver still running.
        EXPECT_EQ(run.code, 125) << c.switches << ": " << run.err;
        ASSERT_GE(run.drawn, 0) << c.switches << ": no screen dump";
        EXPECT_EQ(run.drawn > 0, c.curves) << c.switches << ": " << run.drawn << " pixels drawn";
        EXPECT_EQ(tests::ReadAll(folder.path / "windows/control.ini"), ini) << c.switches;
    }
}

TEST(DisplayMode, ABadSwitchIsRefusedInOneLine) {
    tests::ScratchFolder folder("zine-mode");
    struct Case {
        const char* switches;
        const char* says;
    };
    const Case cases[] = {
        {"-root -module 9", "whirl: -module must be from 1 to 5, not 9\n"},
        {"--root --pause 0", "whirl: --pause must be from 1 to 6, not 0\n"},
        {"-speed 3", "whirl: -module, -speed and -pause go with -root or -window-id\n"},
        {"-window-id", "whirl: -window-id wants a value\n"},
        {"-window-id 0", "whirl: -window-id wants a window, not 0\n"},
        {"-window-id zz", "whirl: -window-id wants a number, not \"zz\"\n"},
        {"-root -fps", "whirl: unknown switch -fps\n"},
    };
    for (const Case& c : cases) {
        WhirlRun run = RunWhirl(folder, c.switches);
        EXPECT_EQ(run.code, 2) << c.switches;
        EXPECT_EQ(run.err, c.says) << c.switches;
        EXPECT_EQ(run.drawn, -1) << c.switches << ": it ran";
    }
}

}  // namespace
