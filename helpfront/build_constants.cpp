/*
 * Holds the two constant tables of help program settings and a pointer to the one in use, which
 * Build reads and SelectBuild changes.
 */
#include "helpfront/build_constants.h"

namespace helpfront {

const HelpBuild kWhirlBuild = {
    .ProgramName = "whirlhlp",
    .ProductName = "Whirligram",
    .ProductNameColumn = 70,
    .VersionLine = "Whirligram Help version 1.00  (Rev 1)",
    .UsageTitle = "Whirligram version 1.00",
    .NoteFile = "whirlhlp.tll",
    .MainFile = "whirlhlp.txt",
    .MainTitle = "Whirligram Help",
    .ProductProgram = "whirl.exe",
    .WhirlModes = true,
    .ReadErrorsFatal = true,
};

const HelpBuild kLensBuild = {
    .ProgramName = "lenshelp",
    .ProductName = "RamLens",
    .ProductNameColumn = 73,
    .VersionLine = "RamLens Help version 1.00  (Rev 2)",
    .UsageTitle = "RamLens version 1.00",
    .NoteFile = "lenshelp.tll",
    .MainFile = "lenshelp.txt",
    .MainTitle = "RamLens Help",
    .ProductProgram = "lens.exe",
    .WhirlModes = false,
    .ReadErrorsFatal = false,
};

namespace {
const HelpBuild* current = &kWhirlBuild;
}

const HelpBuild& Build() {
    return *current;
}
// Only the address is kept, so the table must outlive every later call to Build or
// ProductArgument.
void SelectBuild(const HelpBuild& b) {
    current = &b;
}

// Without WhirlModes the mode is ignored. Otherwise 2 gives "/E" and every other value "/C".
const char* ProductArgument(int16_t productMode) {
    if (!current->WhirlModes) return "/ENDPAUSE";
    return productMode == 2 ? "/E" : "/C";
}

}  // namespace helpfront
