// Everything that differs between whirlhlp and lenshelp. The code is one;
// each program's main selects its table before anything else runs.
#pragma once

#include <cstdint>

namespace helpfront {

struct HelpBuild {
    const char* ProgramName;     // the program's own name
    const char* ProductName;     // backdrop row 1, "^V", the error report
    uint8_t ProductNameColumn;   // where the backdrop's product name starts
    const char* VersionLine;     // "/VER"
    const char* UsageTitle;      // the usage panel's title
    const char* NoteFile;        // first help text
    const char* MainFile;        // main help text
    const char* MainTitle;       // title of the main help text
    const char* ProductProgram;  // run after the help when the shell started us
    bool WhirlModes;             // the shell's display modes as whirlhlp maps them
    bool ReadErrorsFatal;        // read errors in a help text end the program
};

extern const HelpBuild kWhirlBuild;
extern const HelpBuild kLensBuild;

// The table of the running program (whirlhlp's until one is selected).
const HelpBuild& Build();
void SelectBuild(const HelpBuild& b);

// The product argument: "/E" or "/C" for whirl.exe by ProductMode,
// "/ENDPAUSE" for lens.
const char* ProductArgument(int16_t productMode);

}  // namespace helpfront
