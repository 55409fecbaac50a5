// whirl into the desktop screen saver's list: the user file made from the
// system's defaults, the entry added once, everything else left as it was.
#include <gtest/gtest.h>

#include <string>

#include "saver/desktop_list.h"

namespace {

// A std::string copy, so that the wanted texts below can be joined with +.
const std::string kEntry = saverlist::kEntry;

// The sample holds one of each kind of line: a comment, a preprocessor line, plain resources, a
// widget's and a class's resource, and two values with continued lines. The plain ones must lose
// the star and nothing else, the rest must go.
TEST(DesktopList, TheUserFileTakesThePlainResourcesOfTheDefaults) {
    const std::string defaults =
        "! a comment\n"
        "#error Do not run app-defaults files through xrdb!\n"
        "*mode:\t\trandom\n"
        "*timeout:\t0:10:00\n"
        "*Dialog.headingFont:\tsans 14\n"
        "XScreenSaver.pointerPollTime: 0:00:05\n"
        "*programs:\t\\\n"
        "\t\tmaze --root\t\\n\\\n"
        "- GL: \t\tsuperquadrics --root\t\\n\\\n"
        "\t\tqix --root\t\\n\n"
        "*hacks.maze.name:\tMaze\n"
        "*text:\tone\\\n"
        "two\n";
    EXPECT_EQ(saverlist::UserFileFromDefaults(defaults),
              "# The screen saver's settings, made by whirl --xscreensaver-add\n"
              "# from the system's defaults.\n"
              "mode:\t\trandom\n"
              "timeout:\t0:10:00\n"
              "programs:\t\\\n"
              "\t\tmaze --root\t\\n\\\n"
              "- GL: \t\tsuperquadrics --root\t\\n\\\n"
              "\t\tqix --root\t\\n\n"
              "text:\tone\\\n"
              "two\n");
}

// Two questions are asked of the samples: is whirl found in the list, and what does adding it
// give. Those with nothing to add stop after the first.
TEST(DesktopList, TheEntryGoesFirstOnceAndTheRestStays) {
    // Only the sample without a programs list takes anything from this one; the others must ignore
    // it.
    const std::string system = "programs:\t\\\n  maze --root\t\\n\\\n  qix --root\t\\n\n";
    // `want` stays empty where `listed` is true, since the loop never compares it. In the empty
    // list the entry is wanted without its last character, as no further entry follows it.
    struct Case {
        const char* name;
        std::string user;
        bool listed;       // whirl already there
        std::string want;  // after adding
    } cases[] = {
        {"a list of several", "mode: one\nprograms:\t\\\n  maze --root\t\\n\\\n  qix --root\t\\n\nlock: False\n",
         false,
         "mode: one\nprograms:\t\\\n" + kEntry + "\n  maze --root\t\\n\\\n  qix --root\t\\n\nlock: False\n"},
        {"one entry on the key's line", "programs: maze --root\n", false,
         "programs:\t\t\t\t\t\t\t      \\\n" + kEntry + "\n maze --root\n"},
        {"an empty list", "programs:\nfade: False\n", false,
         "programs:\t\t\t\t\t\t\t      \\\n" + kEntry.substr(0, kEntry.size() - 1) +
             "\nfade: False\n"},
        {"no list: the system's after whirl's", "mode: one\n", false,
         "mode: one\nprograms:\t\t\t\t\t\t\t      \\\n" + kEntry +
             "\n  maze --root\t\\n\\\n  qix --root\t\\n\n"},
        {"whirl listed", "programs:\t\\\n  \"Whirligram\" whirl --root\t\\n\\\n  qix --root\\n\n", true, ""},
        {"whirl switched off, by its path", "programs:\t\\\n-  /usr/games/whirl -root\t\\n\n", true, ""},
        {"whirl as a visual's entry", "programs: \\\n GL: \"W\" whirl --root \\n\n", true, ""},
        {"whirligig is another program", "programs: \\\n  whirligig --root\\n\n", false,
         "programs: \\\n" + kEntry + "\n  whirligig --root\\n\n"},
        {"whirl outside the list", "text: whirl\nprograms: \\\n  qix --root\\n\n", false,
         "text: whirl\nprograms: \\\n" + kEntry + "\n  qix --root\\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saverlist::ListsWhirl(c.user), c.listed) << c.name;
        if (c.listed) continue;
        const std::string added = saverlist::AddEntry(c.user, system);
        EXPECT_EQ(added, c.want) << c.name;
        // The text just built must be recognised too, or a second adding would not see the first.
        EXPECT_TRUE(saverlist::ListsWhirl(added)) << c.name;
    }
}

}  // namespace
