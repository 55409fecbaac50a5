// How every program starts: its main names the kind of screen it shows and
// hands its run to RunProgram, which refuses bad settings and a front end
// that does not serve that screen, and is the one place a run ended from
// deep inside (pc::ExitRequest) comes back to. The front end itself comes
// from the table of front ends (StartFrontEnd; the saver's from
// RunWindowsProgram, start_desktop.h).
//
// The table is kept by screen, one file each (start_pixels.cpp,
// start_text.cpp, start_console.cpp, start_desktop.cpp), so a program links
// only the front ends of its own screen: a help program neither loads nor
// needs SDL or X. The web edition has its own table behind the same calls
// (start_page.cpp), so a program has one main for both builds.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pc/front_end.h"

namespace front {

// The kinds of screen a program shows.
enum class Screen {
    Pixels,   // the graphics screen (pyrocat)
    Text,     // the text screen (whirlhlp, lenshelp)
    Console,  // a report on standard output, paused like a screen (lens)
    Desktop,  // the Windows desktop (whirl)
};

// The rows of the table of front ends for one screen.
struct FrontEndRow;
struct ScreenFrontEnds {
    Screen screen;
    const FrontEndRow* rows;
    int count;
};
const ScreenFrontEnds& PixelsScreen();   // window, headless
const ScreenFrontEnds& TextScreen();     // terminal, headless
const ScreenFrontEnds& ConsoleScreen();  // terminal (standard output), headless

// Where a Windows program draws: a desktop of its own, or (a display mode of
// the desktop's screen saver) a window of another process, with no input.
struct DrawInto {
    bool foreign = false;
    uint64_t window = 0;  // 0: the one XSCREENSAVER_WINDOW names, else the root
};

// The whole run of a program that shows `screen`: the settings are checked
// first (a bad one, or a ZINE_FRONTEND that serves no such screen, ends the
// run with its refusal and status 2), then `run` runs; a pc::ExitRequest
// thrown inside it ends the run with its code. Then the front end is shut
// and `after` runs (for lines that belong after the screen is gone). The
// exit status.
int RunProgram(int argc, char** argv, const ScreenFrontEnds& screen,
               const std::function<int()>& run, const std::function<void()>& after = {});

// Makes the front end for `screen` and puts it in place (pc::front()) for
// the rest of RunProgram: the one ZINE_FRONTEND names, else the usual one (a
// window when there is a display, the terminal for text). Null when there
// is none to be had, after one line on standard error saying why (without
// a display: that there is none, and DISPLAY to set). `title` names a
// window.
pc::FrontEnd* StartFrontEnd(const ScreenFrontEnds& screen, const char* title = "");

// A flag the program keeps non-zero while it holds work not yet saved (the
// game's changed top ten). The page warns before its tab is closed then;
// the native front ends have nothing to ask, as a closed window goes
// through the program's own quit.
void WatchUnsavedWork(const uint8_t* flag);

}  // namespace front
