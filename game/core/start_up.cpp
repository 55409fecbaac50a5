/*
 * Finds the program's folder from its path and turns the command-line switches into global
 * settings. ParseSwitches writes MousePresent, FromShell and DisplayKind directly, so it has to
 * run after their defaults are set and before StartGraphics is given DisplayKind.
 */
#include "game/core/start_up.h"

#include <cctype>

#include "game/kit/graphics_start.h"
#include "game/kit/widgets.h"

namespace game {

namespace {
const char* const kUsage =
    "\n"
    "           PYROCATACLYSM\n"
    "                1.10\n"
    "\n"
    " /?       - command line information\n"
    " /VER     - version information\n"
    " /NOMOUSE - run without mouse support\n"
    " /E       - force EGA graphics\n"
    " /C       - force CGA graphics\n";
const char* const kVersion = "PYROCATACLYSM   Version 1.10   Revision 7\n";
}  // namespace

std::string ProgramDirOf(const std::string& path) {
    std::string dir = path;
    while (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir.pop_back();
    return dir;
}

bool ParseSwitches(const std::vector<std::string>& params, std::string& output) {
    for (const std::string& p : params) {
        std::string s = p;
        // The cast matters: toupper is undefined for a negative char other than EOF.
        for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (s == "/?") {
            output = kUsage;
            return true;
        }
        if (s == "/VER") {
            output = kVersion;
            return true;
        }
        if (s == "/NOMOUSE") MousePresent = 0;
        if (s == "/TOVU") FromShell = 1;
        // With both /E and /C given, the later one wins, as each overwrites DisplayKind.
        if (s == "/E") DisplayKind = DisplayEga;
        if (s == "/C") DisplayKind = DisplayCga;
    }
    return false;
}

}  // namespace game
