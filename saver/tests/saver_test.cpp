// The saver run: command lines, what ends it, its timer and a black screen.
#include <gtest/gtest.h>

#include "saver/tests/saver_fixture.h"

namespace {

using savertest::SaverRun;

// What the probe saw: the saver window, the configuration dialog and its owner.
struct Seen {
    // The probe sets saver and dialog and never clears them, so a window that has closed again
    // still counts. dialogOwned holds what the last poll that found the dialog saw.
    bool saver = false;
    bool dialog = false;
    bool dialogOwned = false;
    int timers = 0;
};

TEST_F(SaverRun, CommandLineChoosesRunOrConfigure) {
    struct Case {
        const char* cmd;
        bool runs;
    };
    // An s in either case runs the saver, with or without a slash or dash and after leading
    // spaces, but it must stand alone: /sx configures, as does anything else here.
    const Case cases[] = {
        {"/s", true},
        {"/S", true},
        {"-s", true},
        {"s", true},
        {"  /s", true},
        {"", false},
        {"/c", false},
        {"-C", false},
        {"/x", false},
        {"/sx", false},
        // no settings page here to preview in, and no window 1234 to own the dialog
        {"/p 1234", false},
        {"/c:1234", false}};
    for (const Case& c : cases) {
        Seen seen;
        // Esc closes the saver and the dialog alike, so each case must return 0; -1 would mean
        // that the script ran out with the program still running.
        int rc = Run(c.cmd, "wait 500\nkey Esc\nwait 100\n", [&] {
            if (IsWindow(hMainWindow)) seen.saver = true;
            if (HWND d = win::testing::FindDialog(MAKEINTRESOURCE(DLG_SCRNSAVECONFIGURE))) {
                seen.dialog = true;
                seen.dialogOwned = GetParent(d) != nullptr;
            }
        });
        EXPECT_EQ(rc, 0) << c.cmd;
        EXPECT_EQ(seen.saver, c.runs) << c.cmd;
        EXPECT_EQ(seen.dialog, !c.runs) << c.cmd;
        EXPECT_FALSE(seen.dialogOwned) << c.cmd;  // nothing is active to own it here
    }
}

TEST_F(SaverRun, SaverDrawsCurvesOnBlackAndEndsOnInput) {
    struct Case {
        const char* name;
        const char* script;
        bool ends;
    };
    // The pointer starts at 0,0, the first position the saver sees.
    const Case cases[] = {
        {"3 pixels across and down", "move 2 1\nwait 300\n", false},
        {"3 pixels in two moves", "move 1 0\nwait 100\nmove 1 2\nwait 300\n", false},
        {"4 pixels", "move 3 1\nwait 300\n", true},
        {"4 pixels straight down", "move 0 4\nwait 300\n", true},
        {"a key", "key a\nwait 300\n", true},
        {"a left button", "down left\nup left\nwait 300\n", true},
        {"a right button", "down right\nup right\nwait 300\n", true},
    };
    for (const Case& c : cases) {
        int lit = 0;
        bool looked = false;
        int rc = Run("/s", std::string("wait 1000\n") + c.script, [&] {
            // Looks once, shortly before the input at 1000 ms, so the count is of curves drawn
            // before anything could end the saver.
            if (!looked && GetTickCount() >= 900 && IsWindow(hMainWindow)) {
                looked = true;
                lit = LitPixels();
            }
        });
        EXPECT_EQ(rc, c.ends ? 0 : -1) << c.name;
        EXPECT_GT(lit, 50) << c.name << ": curves were drawn";
        // When the script runs out, an exception leaves WinMain past its normal end, so the window
        // is still there to be found. The next Run resets the windows.
        EXPECT_EQ(IsWindow(hMainWindow), c.ends ? FALSE : TRUE) << c.name;
    }
}

TEST_F(SaverRun, LossOfActivationEndsTheSaver) {
    bool sent = false;
    int rc = Run("/s", "wait 2000\n", [&] {
        // Reports the loss once only. The script holds no input, so an exit code of 0 can come
        // only from the activation report.
        if (!sent && GetTickCount() > 500 && IsWindow(hMainWindow)) {
            sent = true;
            win::ReportActivation(false);
        }
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(SaverRun, TimerLivesWithTheWindow) {
    int timers = 0;
    UINT_PTR result = 0;
    int rc = Run("/s", "wait 400\nkey Esc\n", [&] {
        // Sampled on every poll while the window exists, so the values left after the run are
        // those of the last poll that saw it. The count is read again after the exit to show that
        // the timer went too.
        if (IsWindow(hMainWindow)) {
            timers = win::testing::TimerCount();
            result = saver::TimerResult;
        }
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(result, saver::kTimerId);
    EXPECT_EQ(win::testing::TimerCount(), 0);
}

TEST_F(SaverRun, WithoutATimerTheScreenStaysBlackAndInputStillEnds) {
    // Starts at -1 so that a look that never happened cannot pass for a black screen.
    int lit = -1;
    bool ran = false;
    int rc = Run(
        "/s", "wait 2000\nkey Space\n",
        [&] {
            if (!ran && GetTickCount() >= 1900 && IsWindow(hMainWindow)) {
                ran = true;
                lit = LitPixels();
            }
        },
        [] { win::testing::FailTimers(true); });
    // The setup step makes timers fail after the windows are reset and before WinMain starts, so
    // the saver's own request for a timer is the one that fails.
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(saver::TimerResult, 0u);
}

TEST_F(SaverRun, PaceIsOneBatchPer55MsWhateverTheTimerResolution) {
    // 2 seconds hold 36 batches of the original 55 ms timer, whether the
    // timer comes every 55 ms, faster (10 ms under Wine, about 16 ms on
    // today's systems) or slower.
    WriteIni("[ScreenSaver.Whirligram]\r\nModuleIndex=2\r\nSpeed=1\r\n");
    for (const char* resolution : {"55", "10", "16", "1", "100"}) {
        setenv("ZINE_TIMER_MS", resolution, 1);
        int batches = 0;
        int32_t lastT = 0;
        Run("/s", "wait 2000\n", [&] {
            if (saver::Pattern.t != lastT) {
                // One batch at Speed 1 moves t by 15. A slow timer can bring several batches
                // between two polls, so a move of 30 counts as two. When t falls, a new curve has
                // begun and only the new position is noted.
                if (saver::Pattern.t > lastT) batches += (saver::Pattern.t - lastT) / 15;
                lastT = saver::Pattern.t;
            }
        });
        unsetenv("ZINE_TIMER_MS");
        // 2000 / 55 is about 36.4; the range leaves a little room for the start and end of the
        // run.
        EXPECT_GE(batches, 34) << "timer resolution " << resolution << " ms";
        EXPECT_LE(batches, 37) << "timer resolution " << resolution << " ms";
    }
}

TEST_F(SaverRun, BlankStaysBlackAndColorsFollowTheDisplay) {
    WriteIni("[ScreenSaver.Whirligram]\r\nModuleIndex=1\r\n");
    int lit = -1;
    Run("/s", "wait 3000\n", [&] {
        if (lit < 0 && GetTickCount() >= 2900 && IsWindow(hMainWindow)) lit = LitPixels();
    });
    EXPECT_EQ(lit, 0);

    struct Case {
        const char* numColors;  // null: the true-colour default, -1
        bool onlyWhite;
    };
    WriteIni("[ScreenSaver.Whirligram]\r\nModuleIndex=5\r\n");
    // 16 is the smallest count that still gets colours. True colour reports -1, which must not be
    // taken for fewer than 16.
    for (Case c : {Case{nullptr, false}, Case{"16", false}, Case{"8", true}, Case{"2", true}}) {
        if (c.numColors) setenv("ZINE_NUMCOLORS", c.numColors, 1);
        std::set<uint32_t> colors;
        uint32_t next = 500;
        Run("/s", "wait 3000\n", [&] {
            // The screen is gathered every 500 ms instead of once at the end, since a new group
            // clears what was drawn before it.
            if (GetTickCount() >= next && IsWindow(hMainWindow)) {
                next += 500;
                for (uint32_t p : win::desktop().pixels) colors.insert(p);
            }
        });
        unsetenv("ZINE_NUMCOLORS");
        const char* name = c.numColors ? c.numColors : "true colour";
        if (c.onlyWhite) {
            // Black is the background, so exactly these two must be found: a missing white would
            // mean that nothing was drawn. In the other cases more than two means black and at
            // least two drawn colours.
            EXPECT_EQ(colors, (std::set<uint32_t>{0x000000, 0xFFFFFF})) << name;
        } else {
            EXPECT_GT(colors.size(), 2u) << name;
        }
    }
}

}  // namespace
