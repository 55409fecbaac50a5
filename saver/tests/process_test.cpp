// The whirl program itself, run as a child the way a user starts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/support.h"

namespace {

// Without a display and without a script, every way of starting the saver
// says so in one line and ends with status 1, as pyrocat does; it does not
// wait for a script that is not there.
TEST(SaverProcess, WithoutDisplayOrScriptItSaysSo) {
    const char* bin = std::getenv("ZINE_BIN");
    ASSERT_TRUE(bin);
    tests::ScratchFolder windows("whirl-process");
    struct Case {
        const char* name;
        const char* env;
        const char* switches;
    };
    const Case cases[] = {
        {"the settings", "", ""},
        {"/C", "", "/C"},
        {"/s", "", "/s"},
        {"headless asked for", "ZINE_FRONTEND=headless", "/s"},
    };
    for (const Case& c : cases) {
        tests::RunResult r =
            tests::RunCommand("env -i PATH=/usr/bin:/bin ZINE_WINDIR='" + windows.path.string() +
                              "' " + c.env + " '" + bin + "/whirl' " + c.switches + " </dev/null");
        EXPECT_EQ(r.code, 1) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "whirl: no display for a window; set ZINE_SCRIPT to run it headless\n")
            << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

}  // namespace
