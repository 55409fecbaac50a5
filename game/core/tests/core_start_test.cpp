// Start-up without a screen: the switches and the program's folder.
#include <gtest/gtest.h>

#include "game/core/start_up.h"
#include "game/kit/graphics_start.h"
#include "game/kit/widgets.h"

using namespace game;

namespace {

// ParseSwitches answers true when the run should end after printing, puts the text in its second
// argument and the settings in globals. Switches are taken from left to right in either case: the
// last of /C and /E wins, and /? or /VER stops the reading there.
TEST(CoreStart, Switches) {
    struct Case {
        const char* name;
        std::vector<std::string> params;
        bool ends;
        // Only the beginning is compared, so the table need not repeat the whole usage text.
        const char* outputStart;  // "" when the run goes on
        uint8_t display, mouse, fromShell;
    } cases[] = {
        {"none", {}, false, "", DisplayDetect, 1, 0},
        {"lower case nomouse", {"/nomouse"}, false, "", DisplayDetect, 0, 0},
        {"a longer word is ignored", {"/NOMOUSEX"}, false, "", DisplayDetect, 1, 0},
        {"a minus sign is ignored", {"-NOMOUSE", "-E"}, false, "", DisplayDetect, 1, 0},
        {"E then C gives CGA", {"/E", "/c"}, false, "", DisplayCga, 1, 0},
        {"C then E gives EGA", {"/C", "/e"}, false, "", DisplayEga, 1, 0},
        {"tovu", {"/tovu"}, false, "", DisplayDetect, 1, 1},
        {"E then ? prints the usage",
         {"/E", "/?"},
         true,
         "\n           PYROCATACLYSM\n",
         DisplayEga,
         1,
         0},
        {"? then VER prints only the usage",
         {"/?", "/VER"},
         true,
         "\n           PYROCATACLYSM\n",
         DisplayDetect,
         1,
         0},
        {"VER then ? prints only the version",
         {"/ver", "/?"},
         true,
         "PYROCATACLYSM   Version 1.10   Revision 7\n",
         DisplayDetect,
         1,
         0},
        {"nothing after ? is looked at", {"/?", "/NOMOUSE"}, true, "\n", DisplayDetect, 1, 0},
    };
    for (const Case& c : cases) {
        // The settings are globals, so each case puts back the defaults first; otherwise one
        // case's /NOMOUSE would still hold in the next.
        DisplayKind = DisplayDetect;
        MousePresent = 1;
        FromShell = 0;
        std::string out;
        EXPECT_EQ(ParseSwitches(c.params, out), c.ends) << c.name;
        EXPECT_EQ(out.substr(0, std::string(c.outputStart).size()), c.outputStart) << c.name;
        // Switches read before /? still count: /E followed by /? ends the run with EGA chosen.
        EXPECT_EQ(DisplayKind, c.display) << c.name;
        EXPECT_EQ(MousePresent, c.mouse) << c.name;
        EXPECT_EQ(FromShell, c.fromShell) << c.name;
    }
    std::string usage;
    ParseSwitches({"/?"}, usage);
    EXPECT_EQ(usage.find("TOVU"), std::string::npos) << "/TOVU is not in the usage text";
    EXPECT_NE(usage.find(" /C       - force CGA graphics\n"), std::string::npos);
}

// The folder is everything up to and including the last slash or backslash, so a file name can be
// added directly. A bare name has no separator and gives an empty folder.
TEST(CoreStart, ProgramFolder) {
    struct Case {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/opt/zine/pyrocat", "/opt/zine/"},
        {"pyrocat", ""},
        {"C:\\ZINE\\PYROCAT.EXE", "C:\\ZINE\\"},
        {"/", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramDirOf(c.path), c.dir) << c.path;
}

}  // namespace
