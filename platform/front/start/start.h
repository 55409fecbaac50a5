// How every program starts: its main names the kind of screen it shows and
// hands its run to RunProgram, which refuses bad settings and a front end
// that does not serve that screen, and is the one place a run ended from
// deep inside (pc::ExitRequest) comes back to. The front end itself comes
// from the table of front ends (MakeFrontEnd, RunWindowsProgram).
//
// The native build and the web edition each have their own table behind the
// same calls (start.cpp, start_page.cpp), so a program has one main for both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/pc/front_end.h"
#include "platform/win/windows.h"

namespace front {

// The kinds of screen a program shows.
enum class Screen {
    Pixels,   // the graphics screen (pyrocat)
    Text,     // the text screen (whirlhlp, lenshelp)
    Console,  // a report on standard output, paused like a screen (lens)
    Desktop,  // the Windows desktop (whirl)
};

// The whole run of a program that shows `screen`: the settings are checked
// first (a bad one, or a ZINE_FRONTEND that serves no such screen, ends the
// run with its refusal and status 2), then `run` runs; a pc::ExitRequest
// thrown inside it ends the run with its code. Then the front end is shut
// and `after` runs (for lines that belong after the screen is gone). The
// exit status.
int RunProgram(int argc, char** argv, Screen screen, const std::function<int()>& run,
               const std::function<void()>& after = {});

// Makes the front end for `screen` and puts it in place (pc::front()) for
// the rest of RunProgram: the one ZINE_FRONTEND names, else the usual one (a
// window when there is a display, the terminal for text). Null when there
// is none to be had, after one line on standard error saying why (without
// a display: that there is none, and DISPLAY to set). `title` names a
// window.
pc::FrontEnd* StartFrontEnd(Screen screen, const char* title = "");

// Where a Windows program draws: a desktop of its own, or (a display mode of
// the desktop's screen saver) a window of another process, with no input.
struct DrawInto {
    bool foreign = false;
    uint64_t window = 0;  // 0: the one XSCREENSAVER_WINDOW names, else the root
};

// Runs a Windows program on the desktop front end (headless: 640x480),
// the desktop window titled `title`. Without a front end it returns 2.
int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const DrawInto& into = {});

}  // namespace front
