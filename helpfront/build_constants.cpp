#include "helpfront/build_constants.h"

namespace helpfront {

const HelpBuild kWhirlBuild = {
    "whirlhlp",
    "Whirligram",
    70,
    "Whirligram Help version 1.00  (Rev 1)",
    "Whirligram version 1.00",
    "whirlhlp.tll",
    "whirlhlp.txt",
    "Whirligram Help",
    "whirl.exe",
    true,
    true,
};

const HelpBuild kLensBuild = {
    "lenshelp",
    "RamLens",
    73,
    "RamLens Help version 1.00  (Rev 2)",
    "RamLens version 1.00",
    "lenshelp.tll",
    "lenshelp.txt",
    "RamLens Help",
    "lens.exe",
    false,
    false,
};

namespace {
const HelpBuild* current = &kWhirlBuild;
}

const HelpBuild& Build() { return *current; }
void SelectBuild(const HelpBuild& b) { current = &b; }

const char* ProductArgument(int16_t productMode) {
    if (!current->WhirlModes) return "/ENDPAUSE";
    return productMode == 2 ? "/E" : "/C";
}

}  // namespace helpfront
