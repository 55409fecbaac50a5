// The whirl program itself, run as a child the way a user starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/support.h"

namespace {

// Without a display and without a script, every way of starting the saver
// says so in one line and ends with status 2, as whirl(6) says; it does not
// wait for a script that is not there.
TEST(SaverProcess, WithoutDisplayOrScriptItSaysSo) {
    const char* bin = std::getenv("ZINE_BIN");
    ASSERT_TRUE(bin);
    tests::ScratchFolder windows("whirl-process");
    struct Case {
        const char* name;
        const char* env;
        const char* switches;
        const char* line;
    };
    const char* const noDisplay =
        "whirl: no display to show the window on; set DISPLAY to the X display\n";
    const Case cases[] = {
        {"the settings", "", "", noDisplay},
        {"/C", "", "/C", noDisplay},
        {"/s", "", "/s", noDisplay},
        {"a display mode", "", "-root", noDisplay},
        {"headless asked for", "ZINE_FRONTEND=headless", "/s",
         "whirl: ZINE_FRONTEND=headless wants an automation script in ZINE_SCRIPT\n"},
    };
    for (const Case& c : cases) {
        tests::RunResult r =
            tests::RunCommand("env -i PATH=/usr/bin:/bin ZINE_WINDIR='" + windows.path.string() +
                              "' " + c.env + " '" + bin + "/whirl' " + c.switches + " </dev/null");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, c.line) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

}  // namespace
