// The start of a Windows program (the saver): the desktop's front ends and
// the Windows layer's run.
#pragma once

#include "platform/front/start/start.h"
#include "platform/win/windows.h"

namespace front {

const ScreenFrontEnds& DesktopScreen();  // window (the desktop window), headless

// Runs a Windows program on the desktop front end (headless: 640x480), the
// desktop window titled `title` (a screen saver's settings run: a window
// just the size of its dialog). Without a front end it returns 2.
int RunWindowsProgram(const char* title, int argc, char** argv,
                      int (*winMain)(HINSTANCE, HINSTANCE, LPSTR, int), const DrawInto& into = {});

}  // namespace front
