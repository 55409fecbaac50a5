// The settings of the programs: the environment variables they read, each
// with what a value must be, its default and what it does, in one table.
// This is the only code that reads them. In settings.cpp each setting is one
// row giving its kind and its bounds, words and default once; what a value
// must be, the check, the reader's answer and docs/settings.md
// (tools/settings-doc.sh) are all made from the row.
//
// A variable that is unset or empty has its default. Every program calls
// RefuseBadValues first (front::RunProgram does), so a bad value ends the
// run before anything has started. The readers below look the variable up at each call (tests
// change them between runs) and answer the default for a bad value, which a
// program never meets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/adapter.h"
#include "platform/pc/dosfile.h"

namespace pc::settings {

struct Setting {
    const char* name;
    const char* mustBe;       // what a value must be, as the refusal says it
    const char* byDefault;    // what holds when it is unset
    const char* programs;     // the programs it matters to
    const char* description;  // what it does, in a line
    // Whether a (non-empty) value is one of those allowed.
    std::function<bool(const std::string& value)> good;
};

// Every setting, in the order the documentation lists them.
const std::vector<Setting>& Table();

// The refusal of the named setting's value: `NAME must be ..., not "VALUE"`,
// or "" when it is unset or good.
std::string Complaint(const char* name);
// The refusal of the first bad value in the table, or "".
std::string FirstComplaint();
// The refusal of a ZINE_FRONTEND the program cannot use (`usable`: the
// names it can, empty for any), or "".
std::string FrontEndComplaint(const std::vector<std::string>& usable);
// Every program's first call (front::RunProgram makes it): takes the
// program's name from argv0 (program_name.h) and, for a bad value of any
// setting or a front end not in `frontEnds` (empty: any), writes the
// refusal after the program's name on standard error and returns false;
// the program then ends with exit status 2.
[[nodiscard]] bool RefuseBadValues(const char* argv0,
                                   const std::vector<std::string>& frontEnds = {});

// docs/settings.md: the table in Markdown with a few lines around it.
std::string Markdown();

// ---------------------------------------------------------------- readers
// ZINE_FRONTEND: "window" (also given as "sdl"), "terminal" or "headless";
// "" when unset.
std::string FrontEndName();
// ZINE_SCRIPT: the automation script of a headless run; "" when unset.
std::string ScriptPath();
// ZINE_TIME and ZINE_DATE: the start of the virtual clock of a headless run.
uint32_t StartTimeOfDayMs();
void StartDate(int& year, int& month, int& day);
// ZINE_SHOT_ZOOM: the scale of PNG screen dumps, 1 to 8.
int ShotZoom();
// ZINE_LPT1: where printer output goes; "" when unset (the printer then
// takes its default file, see program_folder.h).
std::string PrinterPath();
// ZINE_WINDIR: the folder that plays the Windows directory; "" when unset
// (the Windows layer then picks one under the host's configuration folder).
std::string WindowsDirectory();
// LENS_IMAGE: the machine image lens reports on; "" for the built-in one.
std::string MachineImagePath();
// ZINE_ADAPTER, ZINE_ROWS and ZINE_VIDEO_MODE: the display adapter, the
// text rows of the start mode and the video mode at start (-1: the
// adapter's own text mode).
Adapter DisplayAdapter();
int TextRows();
int StartVideoMode();
// ZINE_DOS_FAULT: one DOS file call that fails for a whole run.
struct DosFault {
    bool armed = false;
    dos::FileOp op = dos::FileOp::Open;
    uint16_t error = 0;
    int goodCalls = 0;  // calls of that kind that succeed first
};
DosFault StagedDosFault();
// ZINE_CONSOLE: whether a headless run has a console on standard output.
bool HeadlessConsole();
// ZINE_SHELL_RECORD: the menu shell's record file; "" when unset.
std::string ShellRecordPath();
// ZINE_TIMER_MS: the resolution of the Windows layer's system timer.
uint32_t TimerMs();
// ZINE_NUMCOLORS: the number of colours the Windows display reports.
int NumColors();
// ZINE_WINDOWED: the Windows desktop in a window instead of full screen.
bool Windowed();
// ZINE_SCREEN: the size of the Windows desktop; false when unset.
bool ScreenSize(int& width, int& height);
// ZINE_FONT: a TrueType file for the Windows dialogs; "" for the usual one.
std::string DialogFontPath();

}  // namespace pc::settings
